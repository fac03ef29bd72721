#pragma once
// The message catalogues built into the game (po/*.po, compiled and embedded by the build).

namespace scene::ui {

// Hands every built-in catalogue to the messages (again: a later call puts them back as built).
void RegisterCatalogues();

}  // namespace scene::ui
