#pragma once
// The old programs name Windows typefaces; map them to close free faces that Debian ships.
void InstallFontSubstitutes();
