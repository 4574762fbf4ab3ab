// TMaskEdit: the mask of a masked field, for its design and its Text.
#include "ui/mask_edit.h"

#include <QStringView>

#include <string_view>

namespace
{

std::u16string_view toView(const QString &text)
{
    const QStringView view(text);
    return {view.utf16(), static_cast<std::size_t>(view.size())};
}

} // namespace

TMaskEdit::TMaskEdit(QWidget *parent) : ui::FieldEditor(parent)
{
    connect(this, &QLineEdit::textChanged, this, &TMaskEdit::changed);
}

void TMaskEdit::setEditMask(const QString &mask)
{
    const QString text = Text();
    m_editMask = mask;
    m_mask = rules::EditMask(toView(mask));
    if (m_mask.isMasked())
        setMaxLength(static_cast<int>(m_mask.length()));
    // A masked field takes figures and its fixed characters: a page's soft keyboard offers those.
    setInputMethodHints(m_mask.isMasked() ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
    setText(text);
}

QString TMaskEdit::Text() const
{
    return QString::fromStdU16String(m_mask.Text(QLineEdit::text().toStdU16String()));
}

void TMaskEdit::setText(const QString &text)
{
    QLineEdit::setText(QString::fromStdU16String(m_mask.shownText(text.toStdU16String())));
}
