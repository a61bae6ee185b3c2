#pragma once
// Automation commands that go through the pointer routing, coordinates in design units (y up):
//   click X Y              a press and release at one point
//   drag X1 Y1 X2 Y2 N     a press at the first point, N moves (one per frame) to the second, a release
// Registered by the displays that route a pointer.

namespace engine {

class PointerCommands {
public:
    static void Register();
};

}  // namespace engine
