// Helpers shared by the tests: a fresh program state and scripted keys.
#pragma once

#include <string>

// Every global, the graphics device and the keyboard queue as at program
// start; the headless presenter.
void FreshStart();
// Puts each character of keys into the keyboard queue.
void QueueKeys(const std::string& keys);
