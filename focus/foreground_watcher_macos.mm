// SPDX-License-Identifier: GPL-3.0-or-later
// macOS: the shared workspace tells each application that becomes active
// (NSWorkspaceDidActivateApplicationNotification). Compiled with ARC.
#include "focus/platform_watchers.h"

#import <AppKit/AppKit.h>
#include <QFileInfo>
#include <QSet>

namespace zt {

namespace {

// The side at which the lists show an application's icon, in pixels.
constexpr int ICON_SIDE = 32;

ForegroundApplication applicationOf(NSRunningApplication *running)
{
    ForegroundApplication application;
    if (!running)
        return application;
    application.pid = running.processIdentifier;
    application.path = QString::fromNSString(running.executableURL.path);
    application.name = QFileInfo(application.path).fileName();
    // The bundle identifier names an application the way a window class does on X11.
    application.windowClass = QString::fromNSString(running.bundleIdentifier);
    return application;
}

QImage imageOf(NSImage *icon)
{
    if (!icon)
        return {};
    NSRect rect = NSMakeRect(0, 0, ICON_SIDE, ICON_SIDE);
    CGImageRef picture = [icon CGImageForProposedRect:&rect context:nil hints:nil];
    if (!picture)
        return {};
    QImage image(ICON_SIDE, ICON_SIDE, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Qt's premultiplied ARGB in host order is the layout Core Graphics calls "alpha first".
    CGColorSpaceRef space = CGColorSpaceCreateDeviceRGB();
    CGContextRef context = CGBitmapContextCreate(
        image.bits(), ICON_SIDE, ICON_SIDE, 8, size_t(image.bytesPerLine()), space,
        CGBitmapInfo(kCGImageAlphaPremultipliedFirst) | kCGBitmapByteOrder32Host);
    if (context) {
        CGContextDrawImage(context, CGRectMake(0, 0, ICON_SIDE, ICON_SIDE), picture);
        CGContextRelease(context);
    }
    CGColorSpaceRelease(space);
    return image;
}

class MacForegroundWatcher : public ForegroundWatcher
{
public:
    explicit MacForegroundWatcher(QObject *parent) : ForegroundWatcher(parent)
    {
        NSWorkspace *workspace = NSWorkspace.sharedWorkspace;
        // The main queue runs on the GUI thread, where Qt's event loop runs the run loop.
        m_observer = [workspace.notificationCenter
            addObserverForName:NSWorkspaceDidActivateApplicationNotification
                        object:nil
                         queue:NSOperationQueue.mainQueue
                    usingBlock:^(NSNotification *note) {
                      update(applicationOf(note.userInfo[NSWorkspaceApplicationKey]));
                    }];
        m_current = applicationOf(workspace.frontmostApplication);
    }

    ~MacForegroundWatcher() override
    {
        [NSWorkspace.sharedWorkspace.notificationCenter removeObserver:m_observer];
    }

    bool isAvailable() const override { return m_observer != nil; }
    QString unavailableKey() const override
    {
        return isAvailable() ? QString() : QStringLiteral("followUnavailable");
    }
    ForegroundApplication current() const override { return m_current; }

    QList<RunningApplication> runningApplications() const override
    {
        QList<RunningApplication> out;
        @autoreleasepool {
            QSet<QString> seen;
            for (NSRunningApplication *running in NSWorkspace.sharedWorkspace.runningApplications) {
                // Applications of the Dock: agents and background helpers have no windows.
                if (running.activationPolicy != NSApplicationActivationPolicyRegular)
                    continue;
                RunningApplication entry;
                entry.application = applicationOf(running);
                if (entry.application.path.isEmpty() || seen.contains(entry.application.path))
                    continue;
                seen.insert(entry.application.path);
                entry.title = QString::fromNSString(running.localizedName);
                entry.icon = imageOf(running.icon);
                out.append(std::move(entry));
            }
        }
        return out;
    }

private:
    void update(const ForegroundApplication &front)
    {
        if (front == m_current)
            return;
        m_current = front;
        emit foregroundChanged(m_current);
    }

    id m_observer = nil;
    ForegroundApplication m_current;
};

} // namespace

std::unique_ptr<ForegroundWatcher> createMacWatcher(QObject *parent)
{
    return std::make_unique<MacForegroundWatcher>(parent);
}

} // namespace zt
