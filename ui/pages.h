// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/device_panels.h"
#include "ui/page_document.h"

#include <functional>

class QWidget;

namespace zt {

class PageHost;
struct Route;

/// Makes the document of each full load.
using PageDocumentFactory = std::function<PageDocument *()>;

/// The page widget for a route: the home page, the device page with `panels`, or the
/// not-found page, wired to the host's navigation (open a device, go back, full reload) and
/// background.
QWidget *makePage(PageHost *host, const Route &route, PageDocument *document,
                  const DevicePanels &panels);

/// Gives the host the program's pages over documents from `makeDocument`; every device page
/// builds the panels registered in `panels`.
void installPages(PageHost *host, PageDocumentFactory makeDocument, DevicePanels panels = {});

/// The same over the process's backend and storage, with the shell's native services.
void installPages(PageHost *host, HidBackend *backend, Storage *storage, NativeBridge *bridge,
                  DevicePanels panels = {});

} // namespace zt
