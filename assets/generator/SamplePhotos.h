#pragma once
// Photo-like sample pictures for the demo and the screenshots, made procedurally.
#include <QString>

// Writes the sample JPEGs into `folder`; false when one could not be written.
bool WriteSamplePhotos(const QString& folder);
