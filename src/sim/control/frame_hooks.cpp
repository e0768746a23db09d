/*
 * Holds the hooks the frame loop calls. A null argument selects the bare set, so GetFrameHooks has
 * a valid object to return.
 */
#include "sim/control/frame_hooks.h"

namespace {

int32_t SameFrame(int32_t frame) { return frame; }
void NoFrameStep(int32_t) {}
bool NeverStop() { return false; }

const FrameHooks kBareLoop = {SameFrame, NoFrameStep, NoFrameStep, NeverStop};
const FrameHooks* hooks = &kBareLoop;

}  // namespace

void SetFrameHooks(const FrameHooks* new_hooks) {
  hooks = new_hooks != nullptr ? new_hooks : &kBareLoop;
}

const FrameHooks& GetFrameHooks() { return *hooks; }
