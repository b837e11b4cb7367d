#pragma once
// Hands the screens' remote values (prompt pacing, the seasonal event number) from the remote configuration
// and the analytics service.

namespace ZephNetWork {

// Installs the reader (idempotent): the values of RemoteConfigManager::Config() and eventInGame of
// Cloud_Analytics (0 without one).
void InstallRemoteValuesSource();

}  // namespace ZephNetWork
