#pragma once

// One flight step: forces, velocity, position, ground contact and crash,
// attitude; then the scene projection.
void MoveAirplane();
