/*
 * Answers from a small built-in table first and asks the language service only for keys the table
 * lacks, so a row added here hides a message of the same key.
 */
#include "firmware/widgets/update_texts.h"

#include "i18n/language_service.h"

#include <array>

namespace zt {

namespace {

struct UpdateText
{
    const char *key;
    const char *english;
    const char *turkish;
};

// Placeholders such as {{percent}} are returned unreplaced, so both languages of a row must carry
// the same ones. The array size has to follow the number of rows.
constexpr std::array<UpdateText, 6> TEXTS{{
    {"upgradeProgress", "Upgrade progress", "Güncelleme ilerlemesi"},
    {"upgradeResuming",
     "Resuming the interrupted upgrade from {{percent}}% ({{bytes}} bytes are already in the "
     "mouse)",
     "Yarıda kalan güncelleme %{{percent}} noktasından sürdürülüyor (farede {{bytes}} bayt "
     "zaten var)"},
    {"updateRunningHide",
     "A firmware upgrade is in progress. The window goes to the notification area and the "
     "upgrade goes on; keep the mouse connected until it ends.",
     "Bir donanım yazılımı güncellemesi sürüyor. Pencere bildirim alanına gider ve güncelleme "
     "devam eder; bitene kadar fareyi bağlı tutun."},
    {"updateRunningQuit",
     "A firmware upgrade is in progress. Quitting now stops it, and the mouse may not work "
     "until it is upgraded again. Quit anyway?",
     "Bir donanım yazılımı güncellemesi sürüyor. Şimdi çıkmak güncellemeyi durdurur ve fare "
     "yeniden güncellenene kadar çalışmayabilir. Yine de çıkılsın mı?"},
    {"hideWindow", "Hide window", "Pencereyi gizle"},
    {"quitAnyway", "Quit", "Çık"},
}};

} // namespace

QString updateText(const LanguageService *language, const QString &key)
{
    for (const UpdateText &text : TEXTS) {
        if (key != QLatin1String(text.key))
            continue;
        // Only the exact code tr_TR selects Turkish; a null service or any other language gets the
        // English text.
        const bool turkish = language && language->language() == QLatin1String("tr_TR");
        return QString::fromUtf8(turkish ? text.turkish : text.english);
    }
    // Without a service the key itself is returned, so the caller still has something to show.
    return language ? language->t(key) : key;
}

} // namespace zt
