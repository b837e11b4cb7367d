#pragma once
// A round's reported duration is its own play: the time it stands paused (a pop-up over it, the offline
// check waiting for the network) is left out by moving the round's start on by as much. This matters most
// in fixed-step runs, where a wait on something outside the game spins through many game frames.

namespace Assets::Larkspan::Script {

class RoundHold {
  public:
    // Called once a frame with whether the round is held and the game clock; returns the seconds of a
    // hold that has just ended (0 otherwise).
    double Track(bool held, double now) {
        if (held) {
            if (since_ < 0.0) since_ = now;
            return 0.0;
        }
        if (since_ < 0.0) return 0.0;
        const double length = now - since_;
        since_ = -1.0;
        return length;
    }
    // A new round: a hold before it is not its time.
    void Reset() { since_ = -1.0; }

  private:
    double since_ = -1.0;  // game clock when the current hold began; below 0 while not held
};

}  // namespace Assets::Larkspan::Script
