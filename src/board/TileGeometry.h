#pragma once
// One tile's measures on the board, in board units: its picture, the face that takes taps, the body the
// eye sees, and the steps between grid places. The tile view shows them (UIMahjong inherits them); the
// board's fit and the keyboard focus measure with them without the view.
struct TileGeometry {
    static constexpr float kWidth = 93.f;    // the picture, thickness and shadow included
    static constexpr float kHeight = 125.f;
    // The face (top surface) inside the picture, from its top-left corner: the part that takes taps.
    static constexpr float kFaceLeft = 21.25f;
    static constexpr float kFaceTop = 0.25f;
    static constexpr float kFaceWidth = 71.5f;
    static constexpr float kFaceHeight = 107.5f;
    // The body, the face with its thickness below and to the left, is what the eye sees of a tile;
    // the rest of the picture is its soft shadow and clear margin.
    static constexpr float kThickness = 9.f;
    static constexpr float kBodyLeft = kFaceLeft - kThickness;
    static constexpr float kBodyRight = kFaceLeft + kFaceWidth;
    static constexpr float kBodyTop = kFaceTop;
    static constexpr float kBodyBottom = kFaceTop + kFaceHeight + kThickness;
    static constexpr float kColumnStep = 36.f;
    static constexpr float kRowStep = 54.f;
    static constexpr int kCoordinateRow = 36;
    // The blank tile's picture in each theme's folder (the back and the face-down look).
    static constexpr const char* kBlankFace = "g_bg_medium";
};
