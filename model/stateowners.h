// Owners of program state outside the model and the analysis (the report
// run, the input editors, the main window's drawing state) are plain structs
// with one instance each. Each registers how it is built afresh, so that
// ResetProgramState reaches it although this library cannot name its type.
#pragma once

#include <type_traits>

enum class OwnerLifetime {
    // Built afresh by File New as well as at program start.
    Project,
    // Built afresh only at program start (and by a test's reset): File New
    // keeps it, as it keeps the user's choices in the editors and a report
    // run that is drawing while the command waits.
    Program,
};

using OwnerReset = void (*)();

// Records one owner's reset; returns true so that it can initialise a
// namespace-scope constant beside the owner.
bool RegisterOwnerReset(OwnerReset reset, OwnerLifetime lifetime);

// Builds every registered owner afresh whose lifetime ends: with
// newProjectOnly only the Project ones, else all of them.
void ResetRegisteredOwners(bool newProjectOnly);

// The reset of an owner whose initial values are its member initialisers.
template <auto& Owner>
void BuildAfresh() {
    Owner = std::remove_cvref_t<decltype(Owner)>{};
}
