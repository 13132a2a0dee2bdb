// The house style of the maker's forms: "MS Sans Serif" for the text controls, black text for
// check boxes, radio groups and group boxes.
#include "SYS_KORVEL.h"

#include "HouseStyle.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaClassInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

namespace
{

enum class StyleRow { FaceOnly, BlackFace, Unchanged };

// A control built on one of the styled kinds that is not one of them to the user (the explore
// pane's folder tree is a list underneath) says so in its class info.
bool KeepsItsOwnFont(const QWidget* w)
{
    const QMetaObject* meta = w->metaObject();
    const int info = meta->indexOfClassInfo("HouseStyle");
    return info >= 0 && qstrcmp(meta->classInfo(info).value(), "own font") == 0;
}

StyleRow RowFor(const QWidget* w)
{
    if (KeepsItsOwnFont(w))
        return StyleRow::Unchanged;
    if (qobject_cast<const QPushButton*>(w))
        return StyleRow::FaceOnly;
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
        qobject_cast<const QGroupBox*>(w))
        return StyleRow::BlackFace;
    // A panel is a plain frame; the other frame-derived views (trees, scroll areas) are not.
    const bool panel = w->metaObject() == &QFrame::staticMetaObject;
    if (panel || qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QTextEdit*>(w) || qobject_cast<const QListWidget*>(w))
        return StyleRow::FaceOnly;
    return StyleRow::Unchanged;
}

void SetFace(QWidget* w)
{
    QFont font = w->font();
    font.setFamily(HouseFace());
    w->setFont(font);
}

void SetBlackText(QWidget* w)
{
    QPalette palette = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::black);
    w->setPalette(palette);
}

// A combo box or spin box is one control to the user; its inner edit is not a component of
// the form and keeps its font.
bool IsCompoundControl(const QWidget* w)
{
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

void StyleChildren(QWidget* parent)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        switch (RowFor(w)) {
        case StyleRow::BlackFace:
            SetBlackText(w);
            SetFace(w);
            break;
        case StyleRow::FaceOnly:
            SetFace(w);
            break;
        case StyleRow::Unchanged:
            break;
        }
        if (!IsCompoundControl(w))
            StyleChildren(w);
    }
}

} // namespace

void ApplyFormStyle(QWidget* form)
{
    if (form)
        StyleChildren(form);
}
