#pragma once
// The remote values the screens read (prompt pacing, the seasonal event number), with their defaults until
// the remote configuration installs its reader.

#include <functional>

namespace Assets::Larkspan::Script {

struct RemoteValues {
    int Rate_indexShow = 2;       // the rating prompt opens again at every n-th check
    int Rate_levelStartShow = 3;  // first level index at which the rating prompt may open
    int Push_indexShow = 2;       // the cross-promotion prompt's counterparts
    int Push_levelStartShow = 2;
    int IOS_Push_indexShow = 1;  // read in place of the two push values on iOS
    int IOS_Push_levelStartShow = 1;
    int eventInGame = 0;  // the analytics service's remote event number; 0 before its first fetch

    // The values now: the installed reader's, or the defaults above.
    static RemoteValues Current();
    // The remote configuration installs its reader here; nullptr restores the defaults.
    static void SetSource(std::function<RemoteValues()> source);
};

}  // namespace Assets::Larkspan::Script
