#pragma once
// The wizard's brand and model lists: flat, borderless, dark blue with white text so that they
// blend into the step pictures. Entries keep the catalogue's 8-bit text unchanged.
#include <QListWidget>
#include <string>
#include <vector>

class QCollator;

// Order of list entries: ascending, ignoring case, by the user's locale.
bool ListTextLess(const std::string& a, const std::string& b);

// Sorts entries by ListTextLess; equal entries keep their order, duplicates stay.
void SortListTexts(std::vector<std::string>& texts);

class WizardListBox : public QListWidget
{
    Q_OBJECT
public:
    WizardListBox(const QString& name, const QRect& place, QWidget* parent);

    void SetEntries(const std::vector<std::string>& texts); // replaces all entries, in order
    void AddSorted(const std::string& text);                // after its equals
    std::string EntryText(int row) const;
    std::vector<std::string> Entries() const;

    int SelectedIndex() const; // -1 when no entry is selected
    void SelectAtTop(int row); // selects and scrolls so that it is the top row

signals:
    // A double click anywhere in the list, on an entry or not, or Enter in the list.
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The entries, then the focus mark around them while the list has a keyboard user's focus,
    // whether or not an entry is selected.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
