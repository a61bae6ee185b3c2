#include "engine/ui/Graphic.h"

#include <cstring>

namespace engine {

namespace {
// A kept command's texture is left out, so that a picture the graphic no longer shows is not held by
// it; a negative level marks where it goes back.
int Unmarked(int level) { return ~level; }
}  // namespace

void Graphic::DrawOrReuse(DrawList& list, const Placement& placement, float inheritedAlpha) {
    Inputs now;
    now.toCanvas = placement.toCanvas;
    now.size = placement.size;
    now.pivot = placement.pivot;
    now.box = list.letterbox();
    now.clip = list.clip();
    now.color = color;
    now.stateTint = stateTint;
    now.alpha = inheritedAlpha;
    // Every field is four bytes wide: no padding, so the bytes are the values.
    static_assert(sizeof(Inputs) == 29 * 4);
    reused_ = kept_ && std::memcmp(&kept_->inputs, &now, sizeof(Inputs)) == 0 &&
              kept_->keepsDirection == placement.keepsDirection && SameAsKept();
    if (reused_) {
        const std::shared_ptr<Texture>* texture = DrawnTexture();
        for (const DrawCommand& kept : kept_->commands) {
            DrawCommand& cmd = list.Append(kept);
            if (cmd.level < 0) {
                cmd.level = Unmarked(cmd.level);
                if (texture) cmd.texture = *texture;
            }
        }
        return;
    }
    const size_t first = list.commands().size();
    Draw(list, placement, inheritedAlpha);
    if (!Keep()) {
        kept_.reset();
        return;
    }
    const std::shared_ptr<Texture>* texture = DrawnTexture();
    if (!kept_) kept_ = std::make_unique<Kept>();
    kept_->inputs = now;
    kept_->keepsDirection = placement.keepsDirection;
    kept_->commands.assign(list.commands().begin() + static_cast<std::ptrdiff_t>(first), list.commands().end());
    for (DrawCommand& cmd : kept_->commands) {
        if (!cmd.texture) continue;
        if (!texture || cmd.texture != *texture) {   // drawn from a picture it cannot name again
            kept_.reset();
            return;
        }
        cmd.texture.reset();
        cmd.level = Unmarked(cmd.level);
    }
}

}  // namespace engine
