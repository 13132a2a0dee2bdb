#include "WizardListBox.h"

#include "FocusMark.h"
#include "HouseStyle.h"

#include <QCollator>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace
{

// Holds the entry's bytes as given, so text that is not valid UTF-8 still reads back unchanged
// although its display form differs.
constexpr int kTextRole = Qt::UserRole;

const QCollator& ListCollator()
{
    // Built once, with the default locale at the first call; a later change of locale does not
    // alter the order.
    static const QCollator collator = [] {
        QCollator c{QLocale()};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

// The item has no owner until the caller adds it to a list, which then deletes it.
QListWidgetItem* MakeItem(const std::string& text)
{
    auto* item = new QListWidgetItem(QString::fromStdString(text));
    item->setData(kTextRole, QByteArray::fromStdString(text));
    return item;
}

} // namespace

bool ListTextLess(const std::string& a, const std::string& b)
{
    return ListCollator().compare(QString::fromStdString(a), QString::fromStdString(b)) < 0;
}

void SortListTexts(std::vector<std::string>& texts)
{
    // Texts that differ only in case compare as equal; the stable sort keeps them in their
    // incoming order.
    std::stable_sort(texts.begin(), texts.end(), ListTextLess);
}

WizardListBox::WizardListBox(const QString& name, const QRect& place, QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(name);
    setGeometry(place);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont face(QStringLiteral("Trebuchet MS"));
    face.setPixelSize(11);
    setFont(face);
    // The colour is filled in at both places marked %1.
    setStyleSheet(
        QStringLiteral(
            "QListWidget { background-color: %1; color: white; border: none; outline: none; }"
            "QListWidget::item { height: 16px; padding: 0px 2px; border: none; }"
            "QListWidget::item:selected { background-color: #3A6EA5; color: white; }"
            "QScrollBar:vertical { background: %1; width: 10px; margin: 0px; border: none; }"
            "QScrollBar::handle:vertical { background: #5B7BD5; border-radius: 4px;"
            " min-height: 24px; margin: 1px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(QColor(HouseBlue).name()));
}

// Keeps the given order and sorts nothing; the old entries go, and the selection with them.
void WizardListBox::SetEntries(const std::vector<std::string>& texts)
{
    clear();
    for (const auto& text : texts)
        addItem(MakeItem(text));
}

// Needs entries already in ListTextLess order. Adding "C" to A, C, E: mid 1 is not greater, so low
// becomes 2; mid 2 is "E", so high becomes 2, and the new "C" goes in at row 2, after its equal.
void WizardListBox::AddSorted(const std::string& text)
{
    // Binary search for the first entry that sorts after the new one.
    int low = 0;
    int high = count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (ListTextLess(text, EntryText(mid)))
            high = mid;
        else
            low = mid + 1;
    }
    insertItem(low, MakeItem(text));
}

std::string WizardListBox::EntryText(int row) const
{
    // A row out of range, such as the -1 of SelectedIndex(), gives a null item and so an empty
    // string.
    const QListWidgetItem* entry = item(row);
    return entry ? entry->data(kTextRole).toByteArray().toStdString() : std::string();
}

std::vector<std::string> WizardListBox::Entries() const
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count()));
    for (int row = 0; row < count(); ++row)
        texts.push_back(EntryText(row));
    return texts;
}

// Reads the selection, not the current row, since a row can be current without being selected.
int WizardListBox::SelectedIndex() const
{
    const auto selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void WizardListBox::SelectAtTop(int row)
{
    // A row that does not exist leaves selection and scrolling untouched.
    QListWidgetItem* entry = item(row);
    if (!entry)
        return;
    setCurrentItem(entry);
    entry->setSelected(true);
    scrollToItem(entry, QAbstractItemView::PositionAtTop);
}

void WizardListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base class handles the click first, so the selection is up to date when the signal goes
    // out. A double click below the last entry signals too, so receivers must allow for no
    // selection.
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DblClick();
}

void WizardListBox::keyPressEvent(QKeyEvent* event)
{
    // Enter chooses as a double click does: the wizard goes on with the selected entry.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted, so that the key does not travel on to the parent window as well.
        event->accept();
        emit DblClick();
        return;
    }
    // In a list where nothing is chosen yet, the first arrow press chooses the first entry.
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    // Up counts as well as Down, and both choose row 0. An empty list falls through to the base
    // class.
    if (arrow && SelectedIndex() < 0 && count() > 0) {
        event->accept();
        SelectAtTop(0);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void WizardListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    PaintViewportFocusMark(this);
}

void WizardListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    viewport()->update(); // the mark goes round the whole list, not only the current entry
}

void WizardListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}
