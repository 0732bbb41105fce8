#pragma once

// Which bells of a lead hunt. A hunt bell moves during the lead and ends it in the place it
// started it, so it starts every lead in the same place (the treble of Plain Bob, the treble
// and the 2 of Grandsire); the others work, each starting the next lead in another place.
// Ringers name a working bell by the place it starts a lead in, but a hunt bell as the hunt
// bell. Worked out once for a change list and stage, by walking one lead as the step does.
//
//   CLeadHunts hunts;
//   hunts.Hunts(list, 8, 0);  // true for the treble of Plain Bob Major

#include <span>
#include <vector>

class CLeadHunts {
public:
    // True when the bell that starts a lead of `list` at `position` (from 0) hunts: the lead
    // moves it and brings it back to `position`. Walks the lead again only when the list or
    // the stage differs from the last call's.
    bool Hunts(std::span<const int> list, int stage, int position);

private:
    void Walk(std::span<const int> list, int stage);

    std::vector<int> m_list;   // the list the answers are for
    int m_nStage = -1;         // and the stage; −1 none yet
    std::vector<bool> m_hunts; // by position at the lead's start
};
