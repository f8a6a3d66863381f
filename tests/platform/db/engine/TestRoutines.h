#pragma once
// Stored routines that only the engine's tests register.
namespace zepta::test {
void registerEngineTestRoutines();
}
