/*
 * Gives RemoteValues a source callback that copies the prompt settings and the event number into a
 * new object at each call. Nothing is read at install time, so a later read sees the configuration
 * as it stands then.
 */
#include "telemetry/RemoteValuesSource.h"

#include "telemetry/Cloud_Analytics.h"
#include "telemetry/RemoteConfig.h"
#include "ui/RemoteValues.h"

namespace ZephNetWork {

void InstallRemoteValuesSource() {
    using Assets::Larkspan::Script::RemoteValues;
    RemoteValues::SetSource([] {
        const DataRemote& d = RemoteConfigManager::Config().data;
        RemoteValues v;
        v.Rate_indexShow = d.Rate_indexShow;
        v.Rate_levelStartShow = d.Rate_levelStartShow;
        v.Push_indexShow = d.Push_indexShow;
        v.Push_levelStartShow = d.Push_levelStartShow;
        v.IOS_Push_indexShow = d.IOS_Push_indexShow;
        v.IOS_Push_levelStartShow = d.IOS_Push_levelStartShow;
        using Assets::Larkspan::Script::Cloud_Analytics;
        // The pointer is tested at each read, so a service that appears later is picked up without
        // installing the source again.
        v.eventInGame = Cloud_Analytics::current ? Cloud_Analytics::current->eventInGame : 0;
        return v;
    });
}

}  // namespace ZephNetWork
