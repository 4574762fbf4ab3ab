// The CC lists' accessible interface and the spoken figure of a result caption.
#include "ui/window_accessibility.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLatin1StringView>
#include <QRect>

namespace ui
{

namespace
{

// A closed drop-down list announced by its own name, with the chosen entry as its value and as a
// read-only text. Qt's own interface for lists names a closed list on Linux after its entry and
// leaves what it is to a label relation, which a list standing beside a check box does not have.
// The popup list stays the one child, so a screen reader can still walk the entries.
class NamedListAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit NamedListAccessible(QComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return entry();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 1; }

    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child != nullptr && child->object() == list()->view() ? 0 : -1;
    }

    // The entries open in a popup window of their own, never inside the closed list.
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action != showMenuAction() && action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (list()->view()->isVisible())
            list()->hidePopup();
        else
            list()->showPopup();
    }

    // QAccessibleTextInterface: the chosen entry, read-only, without a caret or selection.
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return entry().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(entry().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QComboBox *list() const { return static_cast<QComboBox *>(widget()); }
    QString entry() const { return list()->currentText(); }
};

QAccessibleInterface *namedListFactory(const QString &className, QObject *object)
{
    if (className != QLatin1StringView("QComboBox"))
        return nullptr;
    auto *list = qobject_cast<QComboBox *>(object);
    if (list == nullptr || list->isEditable())
        return nullptr;
    return new NamedListAccessible(list);
}

} // namespace

void installWindowAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(namedListFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString spokenFigure(std::string_view caption)
{
    constexpr std::string_view kNameEnd = ": ";
    const std::size_t nameEnd = caption.find(kNameEnd);
    if (nameEnd != std::string_view::npos)
        caption.remove_prefix(nameEnd + kNameEnd.size());
    return QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()));
}

} // namespace ui
