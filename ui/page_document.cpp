// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/page_document.h"

#include "device/device_link.h"
#include "i18n/language_service.h"
#include "state/state_store.h"
#include "ui/native_bridge.h"

#include <QJsonObject>
#include <QLoggingCategory>

// Builds the objects that one load's pages share and passes them on to their stores. The
// constructor creates the device link and language service as children of the document, and
// makeStore gives every new store those same two objects. Language codes go out through the
// bridge, if there is one.
Q_LOGGING_CATEGORY(lcPages, "zt.ui.pages")

namespace zt {

PageDocument::PageDocument(HidBackend *backend, Storage *storage, NativeBridge *bridge,
                           PageTimeouts timeouts, AssetStore assets, QObject *parent)
    : QObject(parent), m_assets(std::move(assets)), m_storage(storage), m_bridge(bridge),
      m_timeouts(timeouts)
{
    m_link = new DeviceLink(backend, timeouts.read, this);
    // Points at the member because the `assets` parameter has already been moved from.
    m_language = new LanguageService(storage, &m_assets, this);

    // The tray's Quit entry follows the language at every page start and every change.
    announceLanguage(m_language->language(), false);
    connect(m_language, &LanguageService::languageChanged, this,
            [this](const QString &code) { announceLanguage(code, true); });
}

std::unique_ptr<StateStore> PageDocument::makeStore() const
{
    return std::make_unique<StateStore>(m_link, m_storage, m_language, m_assets,
                                        m_timeouts.version, m_timeouts.probe);
}

void PageDocument::announceLanguage(const QString &code, bool change)
{
    if (!m_bridge)
        return;
    const CommandResult result =
        m_bridge->invoke(QStringLiteral("update_tray_language"), {{QStringLiteral("lang"), code}});
    // A failed first announcement, made from the constructor with `change` false, stays silent;
    // only failures after a languageChanged signal are logged.
    if (!result.ok() && change)
        qCWarning(lcPages) << "Failed to update tray language:" << result.error;
}

} // namespace zt
