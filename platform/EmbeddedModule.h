#pragma once
// A library carried inside the program's own file, loaded from memory when it is first needed:
// nothing is written to disk and nothing more is installed beside the program. Its dependencies
// load with it, and not at the program's start.
#include <cstddef>
#include <string>

// Loads the module from its bytes and returns its handle, or nullptr with the reason in error.
// The name is what the system shows for it (in the process's mapped files). A loaded module,
// and the descriptor it was loaded by, stay for the rest of the process.
void* LoadEmbeddedModule(const char* name, const unsigned char* bytes, std::size_t size,
                         std::string& error);

// The address of one of the module's exported symbols, or nullptr with the reason in error.
void* EmbeddedModuleSymbol(void* module, const char* symbol, std::string& error);
