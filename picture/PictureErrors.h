#pragma once
// The failures of the picture library, by kind, so that callers tell them apart by type: a
// picture larger than the programs hold, a picture whose data is damaged or stops short, and
// every other reason a picture cannot be read or written. Each names the file in its message.
#include "Errors.h"

class PictureError : public platform::Error
{
public:
    using platform::Error::Error;
};

// A decode above the size limit (PictureLimits.h): refused before anything is decoded.
class PictureTooLarge : public PictureError
{
public:
    using PictureError::PictureError;
};

// The decode was told to stop (PictureCancel.h) before it ended: nothing of it is kept.
class PictureCancelled : public PictureError
{
public:
    using PictureError::PictureError;
};

// The file is the right kind but its data is broken, or does not cover the size its header
// declares: no part of it is shown or exported.
class PictureDamaged : public PictureError
{
public:
    using PictureError::PictureError;
};
