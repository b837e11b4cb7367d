// What the result pop-ups and the heads-up display share through the level flow: the camera's zoom out to
// camSize + 3 and its restore, and starting the current level of the series being played.
#include "LevelWorld.h"
#include "platform/render/Camera.h"
#include "progress/VariableController.h"

using namespace LevelTest;
using VC = VariableController;

namespace {
using ResultHelpers = LevelWorld;
}  // namespace

TEST_F(ResultHelpers, ZoomReachesCamSizePlusThreeInOneSecondThenRunsItsStep) {
    Platform::Camera* cam = Platform::Camera::main();
    ASSERT_NE(cam, nullptr);
    gc().camSize = 5.0f;
    cam->orthographicSize = 5.0f;
    int done = 0;
    gc().ZoomOutForResult([&done] { ++done; });
    Seconds(0.5f);
    EXPECT_GT(cam->orthographicSize, 5.0f);
    EXPECT_LT(cam->orthographicSize, 8.0f);
    EXPECT_EQ(done, 0);
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 8.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(ResultHelpers, RestoreEndsAZoomUnderWayAndWaitsForAMeasuredSize) {
    Platform::Camera* cam = Platform::Camera::main();
    ASSERT_NE(cam, nullptr);
    gc().camSize = 6.0f;
    cam->orthographicSize = 6.0f;
    int done = 0;
    gc().ZoomOutForResult([&done] { ++done; });
    Seconds(0.3f);
    gc().RestoreCamSize();
    EXPECT_EQ(cam->orthographicSize, 6.0f);
    Seconds(1.0f);
    EXPECT_EQ(cam->orthographicSize, 6.0f);  // the zoom does not go on
    EXPECT_EQ(done, 0);

    gc().camSize = 0.0f;  // not yet measured: the camera keeps its size
    cam->orthographicSize = 7.5f;
    gc().RestoreCamSize();
    EXPECT_EQ(cam->orthographicSize, 7.5f);
}

TEST_F(ResultHelpers, CurrentMapIsTheStoredIndexOfTheSeriesBeingPlayed) {
    struct Case {
        const char* series;
        EventType type;
        bool challenge;
        int expectedMap;  // the map number SetupMap picked
        int expectedIndex;
    } cases[] = {
        {"normal", EventType::normal, false, 2, 1},
        {"challenge", EventType::normal, true, 8, 1},
        {"event", EventType::halloween, false, 30, 2},
    };
    gc().listMapChallengeId = {7, 8, 9};
    gc().listMapIdHalloween = {10, 20, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.series);
        VC::SetCurrentMapType(EventType::normal);
        VC::SetCurrentMapId(1);
        VC::SetCurrentMapChallengeId(1);
        VC::SetCurrentMapHalloweenID(2);
        VC::SetCurrentMapType(c.type);
        gc().challengeMode = c.challenge;
        gc().SetupCurrentMap();
        EXPECT_EQ(gc().currentMap, c.expectedMap);
        EXPECT_EQ(gc().mapIdSelected, c.expectedIndex);
        EXPECT_EQ(gc().challengeMode, c.challenge);
        Frames(3);
    }
    VC::SetCurrentMapType(EventType::normal);
}
