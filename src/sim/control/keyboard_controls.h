#pragma once

// Takes at most one waiting key and applies its command.
void ReadKeyboardControls();
