#pragma once

#include "ui/device_panels.h"

#include <QWidget>

namespace zt {

/// The "Macro" tab of the button assignment box: the button that opens the new-macro wizard,
/// the memory the macros use, and the macro list, from which a macro is given to the selected
/// button by click or drag, edited or deleted.
class MacroTab : public QWidget
{
    Q_OBJECT
public:
    /// A tab over the page's store; the wizard and the editor open over `context.page`.
    explicit MacroTab(const PanelContext &context, QWidget *parent = nullptr);

private:
    PanelContext m_context;
};

} // namespace zt
