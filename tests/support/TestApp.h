#pragma once
// The application object of a test program.
class QApplication;

// Made on first use and never destroyed: Qt's own globals may already be gone at exit. It
// shares OpenGL contexts, as the embedded browser needs, and maps the pictures' and dialogs'
// faces to installed ones, as the programs do.
QApplication& TestApp();
