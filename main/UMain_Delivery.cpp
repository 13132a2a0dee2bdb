// Export and delivery: the preview at step 5, the upload and the push page.
#include <QPainter>

#include "PaintBoxControl.h"
#include "UMain.h"

void TForm1::PaintBox1Paint(QPainter& painter)
{
    if (FPreview.isNull())
        return;
    const QSize area = PaintBox1->size();
    painter.drawImage(QPoint((area.width() - FPreview.width()) / 2,
                             (area.height() - FPreview.height()) / 2),
                      FPreview);
}

void TForm1::RenderPreview() {}

bool TForm1::UploadAndShowPushPage()
{
    return false;
}

void TForm1::IdFTP1WorkEnd() {}

void TForm1::PaintBox2Click() {}

void TForm1::ConfigureUpload() {}
