#include "SamplePhotos.h"

bool WriteSamplePhotos(const QString&)
{
    return true;
}
