#include "PictureCancel.h"

#include "PictureErrors.h"

void StopIfCancelled(const PictureCancel* cancel)
{
    if (cancel && cancel->Cancelled())
        throw PictureCancelled("The picture's decode was stopped.");
}
