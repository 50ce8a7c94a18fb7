// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/messages.h"

#include <array>

namespace zt::cli {

namespace {

// Holds the tool's messages in English, Turkish and Chinese and turns a key with its values into
// the text to print. Messages::text() looks up the key with find(), preferring a singular form
// when the count is 1, picks the string of the language and lets fill() insert the values. An
// unknown key is used as the text itself, so a message is still printed; Messages::has() tells
// beforehand whether a key is known. The table is constant, so the functions share no changing
// state and can be called in any order.
struct Entry
{
    // Compared exactly, including case. The ending "_one" marks the singular form of the key
    // before it, as in "profileOptionRange_one". Keys have to be unique, because the search stops
    // at the first match and a second entry with the same key would never be shown.
    const char *key;
    // Also the text for every language other than tr_TR and zh_CN. The entries are filled by
    // position and all four fields have the same type, so changing the order of the fields would
    // swap the languages without an error from the compiler.
    const char *en;
    // The placeholders go by number and not by place, so a translation may reorder them:
    // "sameName" has %1 before %2 in English and %2 before %1 here. What has to agree between the
    // languages is the meaning of each number.
    const char *tr;
    // An entry written with only three strings would still compile and leave this field null.
    // QString::fromUtf8() makes an empty string of that, so the user would see no words at all
    // instead of the English text. Each new entry therefore needs all four strings.
    const char *zh;
};

// clang-format off
constexpr std::array ENTRIES = {
    // The command line.
    Entry{"optionTakesNoValue", "%1 takes no value", "%1 bir değer almaz", "%1 不接受值"},
    Entry{"badSimulateMode", "--simulate=%1: the mode is cable, receiver or both",
          "--simulate=%1: kip cable, receiver ya da both olur",
          "--simulate=%1：模式为 cable、receiver 或 both"},
    Entry{"optionNeedsValue", "%1 needs a value; run '%2 --help' for the options",
          "%1 bir değer ister; seçenekler için '%2 --help' komutunu çalıştırın",
          "%1 需要一个值；运行 '%2 --help' 查看选项"},
    Entry{"traceNeedsFile", "--trace needs a file name", "--trace bir dosya adı ister",
          "--trace 需要一个文件名"},
    Entry{"storageNeedsFolder", "--storage needs a folder", "--storage bir klasör ister",
          "--storage 需要一个文件夹"},
    Entry{"badProfileOption",
          "--profile %1: give the position of a configuration (0, 1, ...) as 'profiles' lists them",
          "--profile %1: bir yapılandırmanın 'profiles' listesindeki konumunu verin (0, 1, ...)",
          "--profile %1：请给出配置的位置（0、1……），即 'profiles' 列出的编号"},
    Entry{"unknownOption", "unknown option '%1'; run '%2 --help' for the options",
          "bilinmeyen seçenek '%1'; seçenekler için '%2 --help' komutunu çalıştırın",
          "未知选项 '%1'；运行 '%2 --help' 查看选项"},
    Entry{"simWithoutSimulate",
          "--sim sets an option of the simulated mouse; add --simulate to use it",
          "--sim benzetilmiş farenin bir seçeneğini ayarlar; kullanmak için --simulate ekleyin",
          "--sim 设置模拟鼠标的选项；请加上 --simulate 使用它"},
    Entry{"helpTakesOne", "help takes at most one subcommand", "help en fazla bir alt komut alır",
          "help 最多接受一个子命令"},
    Entry{"unknownSubcommand", "unknown subcommand '%1'; run '%2 --help' to see the subcommands",
          "bilinmeyen alt komut '%1'; alt komutları görmek için '%2 --help' komutunu çalıştırın",
          "未知子命令 '%1'；运行 '%2 --help' 查看子命令"},
    Entry{"unknownSubcommandNear",
          "unknown subcommand '%1' (did you mean '%3'?); run '%2 --help' to see the subcommands",
          "bilinmeyen alt komut '%1' ('%3' mi demek istediniz?); alt komutları görmek için "
          "'%2 --help' komutunu çalıştırın",
          "未知子命令 '%1'（您是想输入 '%3' 吗？）；运行 '%2 --help' 查看子命令"},
    Entry{"missingArguments", "%1: missing arguments; usage: %2",
          "%1: eksik bağımsız değişken; kullanım: %2", "%1：缺少参数；用法：%2"},
    Entry{"tooManyArguments", "%1: too many arguments; usage: %2",
          "%1: fazla bağımsız değişken; kullanım: %2", "%1：参数过多；用法：%2"},
    Entry{"subcommandNeeded", "a subcommand is needed", "bir alt komut gerekli", "需要一个子命令"},
    Entry{"valueAfterEqual", "%1 takes its value only after '=': did you mean %1=%2?",
          "%1 değerini yalnızca '=' ardından alır: %1=%2 mi demek istediniz?",
          "%1 只接受写在 '=' 之后的值：您是想输入 %1=%2 吗？"},
    Entry{"completionsShell", "completions: name one shell, bash, zsh or fish (%1 completions bash)",
          "completions: bir kabuk adı verin, bash, zsh ya da fish (%1 completions bash)",
          "completions：请指定一个 shell：bash、zsh 或 fish（%1 completions bash）"},

    // The store, the simulated mouse and the trace.
    Entry{"storageIsFile", "--storage %1: this is a file, not a folder",
          "--storage %1: bu bir dosya, klasör değil", "--storage %1：这是文件，不是文件夹"},
    Entry{"storageNotMade", "--storage %1: the folder cannot be made",
          "--storage %1: klasör oluşturulamıyor", "--storage %1：无法创建该文件夹"},
    Entry{"simOption", "--sim: %1", "--sim: %1", "--sim：%1"},
    Entry{"traceFailed", "--trace %1: the file cannot be written (%2)",
          "--trace %1: dosya yazılamıyor (%2)", "--trace %1：无法写入该文件（%2）"},
    Entry{"simMemoryKeptAside",
          "the simulated mouse's memory %1 could not be read; it was kept aside as %2, and the "
          "mouse started from its factory memory",
          "benzetilmiş farenin belleği %1 okunamadı; %2 olarak bir kenara alındı ve fare fabrika "
          "belleğiyle başladı",
          "无法读取模拟鼠标的内存 %1；已将其另存为 %2，鼠标从出厂内存开始"},
    Entry{"simMemoryNotKept", "the simulated mouse's memory was not kept (%1)",
          "benzetilmiş farenin belleği saklanamadı (%1)", "模拟鼠标的内存未能保存（%1）"},
    Entry{"notStored", "the change was not stored in %1 (%2)",
          "değişiklik %1 içine kaydedilemedi (%2)", "更改未能保存到 %1（%2）"},

    // Finding and opening the mouse.
    Entry{"productDefinition",
          "the product definition of the mouse cannot be loaded; the program's data files are "
          "damaged",
          "farenin ürün tanımı yüklenemiyor; programın veri dosyaları bozuk",
          "无法加载鼠标的产品定义；程序的数据文件已损坏"},
    Entry{"noMouseNamed",
          "no mouse named '%1' is connected; '%2 list' shows the positions, names and paths",
          "'%1' adında bağlı bir fare yok; '%2 list' konumları, adları ve yolları gösterir",
          "没有名为 '%1' 的已连接鼠标；'%2 list' 会列出位置、名称和路径"},
    Entry{"sameName",
          "%1 mice are called '%2'; give the position or the path that '%3 list' shows",
          "'%2' adında %1 fare var; '%3 list' komutunun gösterdiği konumu ya da yolu verin",
          "有 %1 个鼠标名为 '%2'；请给出 '%3 list' 列出的位置或路径"},
    Entry{"noMouse",
          "no ZT460RX mouse found: connect it by cable or plug in its receiver (or try --simulate)",
          "ZT460RX fare bulunamadı: fareyi kabloyla bağlayın ya da alıcısını takın (veya "
          "--simulate deneyin)",
          "未找到 ZT460RX 鼠标：请用数据线连接鼠标或插入接收器（或尝试 --simulate）"},
    Entry{"openFailed", "the mouse cannot be opened: %1", "fare açılamıyor: %1",
          "无法打开鼠标：%1"},
    Entry{"profileOptionRange", "--profile %1: the mouse has %2 configurations, 0 to %3",
          "--profile %1: farenin %2 yapılandırması var, 0 ile %3 arası",
          "--profile %1：该鼠标有 %2 个配置，编号 0 到 %3"},
    Entry{"profileOptionRange_one", "--profile %1: the mouse has 1 configuration, 0",
          "--profile %1: farenin 1 yapılandırması var, 0",
          "--profile %1：该鼠标有 1 个配置，编号 0"},
    Entry{"wiredSilent", "the mouse does not answer; unplug it, plug it in again and retry",
          "fare yanıt vermiyor; çıkarıp yeniden takın ve tekrar deneyin",
          "鼠标没有响应；请拔下后重新插入再试"},
    Entry{"receiverSilent",
          "the receiver is there but the mouse does not answer: switch the mouse on (or connect "
          "it by cable) and retry",
          "alıcı takılı ama fare yanıt vermiyor: fareyi açın (veya kabloyla bağlayın) ve tekrar "
          "deneyin",
          "接收器已连接，但鼠标没有响应：请打开鼠标（或用数据线连接）后再试"},
    Entry{"noSuchConfiguration",
          "'%1' is no configuration: the positions are 0 to %2 ('profiles' lists them)",
          "'%1' bir yapılandırma değil: konumlar 0 ile %2 arası ('profiles' listeler)",
          "'%1' 不是配置：位置为 0 到 %2（'profiles' 会列出）"},
    Entry{"noSuchSlot", "'%1' is no button slot: the slots are 0 to 9 ('buttons' lists them)",
          "'%1' bir tuş yuvası değil: yuvalar 0 ile 9 arası ('buttons' listeler)",
          "'%1' 不是按键槽位：槽位为 0 到 9（'buttons' 会列出）"},
    Entry{"noMouseConnected", "No ZT460RX mouse is connected.", "Bağlı ZT460RX fare yok.",
          "没有已连接的 ZT460RX 鼠标。"},

    // Language and actions.
    Entry{"unknownLanguage", "unknown language '%1': choose en_US, tr_TR or zh_CN",
          "bilinmeyen dil '%1': en_US, tr_TR ya da zh_CN seçin",
          "未知语言 '%1'：请选择 en_US、tr_TR 或 zh_CN"},
    Entry{"languageSet", "Language set to %1 (%2).", "Dil %1 (%2) olarak ayarlandı.",
          "语言已设置为 %1（%2）。"},
    Entry{"vocabulariesUnreadable", "the key vocabularies cannot be read (%1)",
          "tuş sözlükleri okunamıyor (%1)", "无法读取按键词表（%1）"},
    Entry{"actionEmpty", "the action is empty", "eylem boş", "动作为空"},
    Entry{"noSuchAction",
          "no action is called '%1'; '%2 actions' lists them, and TYPE:CODE1:CODE2:CODE3 gives "
          "the bytes directly",
          "'%1' adında bir eylem yok; '%2 actions' eylemleri listeler, TYPE:CODE1:CODE2:CODE3 "
          "ise baytları doğrudan verir",
          "没有名为 '%1' 的动作；'%2 actions' 会列出动作，TYPE:CODE1:CODE2:CODE3 可直接给出字节"},
    Entry{"badRawAction",
          "'%1' is no action: TYPE:CODE1:CODE2:CODE3 takes four numbers from 0 to 255",
          "'%1' bir eylem değil: TYPE:CODE1:CODE2:CODE3 0 ile 255 arası dört sayı alır",
          "'%1' 不是动作：TYPE:CODE1:CODE2:CODE3 需要四个 0 到 255 的数字"},
    Entry{"rawMacroMissing", "%1 plays macro %2, but only %3 macros are stored",
          "%1 %2. makroyu oynatır, ama yalnızca %3 makro kayıtlı",
          "%1 播放宏 %2，但只保存了 %3 个宏"},
    Entry{"macroRefNone", "%1: no macro is stored; add one with macro-add",
          "%1: kayıtlı makro yok; macro-add ile bir tane ekleyin",
          "%1：没有已保存的宏；请用 macro-add 添加"},
    Entry{"macroRefRange", "%1: the macros are 0 to %2 ('macros' lists them)",
          "%1: makrolar 0 ile %2 arası ('macros' listeler)", "%1：宏编号为 0 到 %2（'macros' 会列出）"},

    // Settings and buttons.
    Entry{"settingRefused", "%1; nothing was written", "%1; hiçbir şey yazılmadı",
          "%1；未写入任何内容"},
    Entry{"mouseNotConfirmed",
          "the mouse did not confirm the change (%1); it may still hold the earlier values: check "
          "the connection and run the command again",
          "fare değişikliği onaylamadı (%1); hâlâ önceki değerleri tutuyor olabilir: bağlantıyı "
          "denetleyip komutu yeniden çalıştırın",
          "鼠标未确认此更改（%1）；它可能仍保留之前的值：请检查连接后重新运行该命令"},
    Entry{"setDone", "Wrote %1 to the mouse and to configuration %2 (%3).",
          "%1 fareye ve %2. yapılandırmaya (%3) yazıldı.", "已将 %1 写入鼠标和配置 %2（%3）。"},
    Entry{"buttonNotChanged", "button %1 was not changed", "%1. tuş değiştirilmedi",
          "按键 %1 未更改"},
    Entry{"assignDone", "Button %1 now does %2 (%3).", "%1. tuş artık şunu yapıyor: %2 (%3).",
          "按键 %1 现在执行 %2（%3）。"},
    Entry{"resetOneDone", "Button %1 is back to its factory action.",
          "%1. tuş fabrika işlevine döndü.", "按键 %1 已恢复出厂功能。"},
    Entry{"resetAllDone", "Every button is back to its factory action.",
          "Tüm tuşlar fabrika işlevlerine döndü.", "所有按键已恢复出厂功能。"},
    Entry{"setStored",
          "Wrote %1 to configuration %2 (%3). It is not in use, so the mouse was not changed; "
          "'profile-switch %2' puts it into the mouse.",
          "%1, %2. yapılandırmaya (%3) yazıldı. Kullanımda olmadığı için fare değişmedi; "
          "'profile-switch %2' onu fareye yazar.",
          "已将 %1 写入配置 %2（%3）。该配置未在使用中，鼠标未更改；'profile-switch %2' 可将其写入鼠标。"},
    Entry{"notInUseStored",
          "configuration %1 (%2) is not in use: only the stored configuration changed, not the "
          "mouse; 'profile-switch %1' puts it into the mouse",
          "%1. yapılandırma (%2) kullanımda değil: fare değil, yalnızca kayıtlı yapılandırma "
          "değişti; 'profile-switch %1' onu fareye yazar",
          "配置 %1（%2）未在使用中：只更改了保存的配置，未更改鼠标；'profile-switch %1' 可将其写入鼠标"},
    Entry{"writtenAtOpening",
          "configuration %1 (%2) was not yet in the mouse (an earlier write was not confirmed); it "
          "was written to the mouse now",
          "%1. yapılandırma (%2) henüz farede değildi (önceki bir yazma onaylanmamıştı); şimdi "
          "fareye yazıldı",
          "配置 %1（%2）此前尚未写入鼠标（之前的写入未被确认）；现已写入鼠标"},
    Entry{"notWrittenAtOpening",
          "configuration %1 (%2) is not yet in the mouse and could not be written to it now (%3)",
          "%1. yapılandırma (%2) henüz farede değil ve şimdi de yazılamadı (%3)",
          "配置 %1（%2）尚未写入鼠标，现在也无法写入（%3）"},
    Entry{"storedValuesRefused",
          "configuration %1 (%2) holds values the mouse cannot take (%3); it was not written to "
          "the mouse",
          "%1. yapılandırma (%2) farenin alamayacağı değerler içeriyor (%3); fareye yazılmadı",
          "配置 %1（%2）包含鼠标无法接受的值（%3）；未写入鼠标"},
    Entry{"mouseValuesRefused",
          "the mouse holds settings this program does not accept (%1); 'factory-reset' restores "
          "the factory settings",
          "fare bu programın kabul etmediği ayarlar tutuyor (%1); 'factory-reset' fabrika "
          "ayarlarını geri yükler",
          "鼠标中保存了本程序不接受的设置（%1）；'factory-reset' 可恢复出厂设置"},
    Entry{"factoryResetStored",
          "Wrote the factory settings and buttons to configuration %1 (%2). It is not in use, so "
          "the mouse was not changed.",
          "Fabrika ayarları ve tuşları %1. yapılandırmaya (%2) yazıldı. Kullanımda olmadığı için "
          "fare değişmedi.",
          "已将出厂设置和按键写入配置 %1（%2）。该配置未在使用中，鼠标未更改。"},
    Entry{"factoryResetDone",
          "Wrote the factory settings and buttons to the mouse and to configuration %1 (%2).",
          "Fabrika ayarları ve tuşları fareye ve %1. yapılandırmaya (%2) yazıldı.",
          "已将出厂设置和按键写入鼠标和配置 %1（%2）。"},

    // Macros.
    Entry{"noMacroStoredFor", "No macro is stored for %1.", "%1 için kayıtlı makro yok.",
          "%1 没有已保存的宏。"},
    Entry{"cannotRead", "cannot read %1 (%2)", "%1 okunamıyor (%2)", "无法读取 %1（%2）"},
    Entry{"macroFileTooLarge", "%1 is larger than 1 MiB; no macro added",
          "%1 1 MiB'den büyük; makro eklenmedi", "%1 大于 1 MiB；未添加宏"},
    Entry{"macroNotJson", "%1 is not valid JSON (%2 at byte %3); no macro added",
          "%1 geçerli bir JSON değil (%3. baytta: %2); makro eklenmedi",
          "%1 不是有效的 JSON（第 %3 字节：%2）；未添加宏"},
    Entry{"macroFileEmpty", "%1 holds no macro; no macro added", "%1 makro içermiyor; makro eklenmedi",
          "%1 中没有宏；未添加宏"},
    Entry{"macroWhich", "%1, macro %2", "%1, %2. makro", "%1 中的宏 %2"},
    Entry{"noMacroRecord", "%1 is no macro record (%2); no macro added",
          "%1 bir makro kaydı değil (%2); makro eklenmedi", "%1 不是宏记录（%2）；未添加宏"},
    Entry{"macroName", "%1: a macro's name has 1 to %2 characters; no macro added",
          "%1: makro adı 1 ile %2 karakter arasında olmalı; makro eklenmedi",
          "%1：宏名称应为 1 到 %2 个字符；未添加宏"},
    Entry{"macroLoopMode",
          "%1: loop mode %2 does not exist (the modes are 0, 2, 3 and 4); no macro added",
          "%1: %2 döngü kipi yok (kipler 0, 2, 3 ve 4); makro eklenmedi",
          "%1：循环模式 %2 不存在（模式为 0、2、3 和 4）；未添加宏"},
    Entry{"macroLoopMode4",
          "%1: loop mode 4 needs firmware 2.0.0 or later (the mouse has %2); no macro added",
          "%1: 4. döngü kipi 2.0.0 veya üstü ürün yazılımı ister (farede %2 var); makro eklenmedi",
          "%1：循环模式 4 需要 2.0.0 或更高版本的固件（鼠标为 %2）；未添加宏"},
    Entry{"macroTooLarge",
          "%1: the macros do not fit the mouse (at most %2 macros, all within one bank of its "
          "macro memory); no macro added",
          "%1: makrolar fareye sığmıyor (en fazla %2 makro, hepsi makro belleğinin bir "
          "bölümüne sığmalı); makro eklenmedi",
          "%1：宏放不进鼠标（最多 %2 个宏，且全部须放进宏内存的一个存储区）；未添加宏"},
    Entry{"macroNotWritten", "%1: the mouse's macro memory was not written; no macro added",
          "%1: farenin makro belleği yazılamadı; makro eklenmedi",
          "%1：未能写入鼠标的宏内存；未添加宏"},
    Entry{"macroAdded", "Added macro %1 (%2).", "%1. makro eklendi (%2).", "已添加宏 %1（%2）。"},
    Entry{"noMacroStored", "no macro is stored", "kayıtlı makro yok", "没有已保存的宏"},
    Entry{"noSuchMacro", "'%1' is no macro: the macros are 0 to %2 ('macros' lists them)",
          "'%1' bir makro değil: makrolar 0 ile %2 arası ('macros' listeler)",
          "'%1' 不是宏：宏编号为 0 到 %2（'macros' 会列出）"},
    Entry{"macroDeleted", "Deleted macro %1 (%2).", "%1. makro silindi (%2).",
          "已删除宏 %1（%2）。"},

    // Configurations. %1 of the refusals is the window's own text of the message table.
    Entry{"exportFailed", "%1: %2 cannot be written (%3)", "%1: %2 yazılamıyor (%3)",
          "%1：无法写入 %2（%3）"},
    Entry{"exported", "Exported configuration %1 (%2) to %3.",
          "%1. yapılandırma (%2) %3 dosyasına aktarıldı.", "已将配置 %1（%2）导出到 %3。"},
    Entry{"standardInput", "standard input", "standart girdi", "标准输入"},
    Entry{"importEmpty", "%1: %2 is empty", "%1: %2 boş", "%1：%2 为空"},
    Entry{"importErrorType", "%1: %2 is no configuration file (it needs deviceModel and profileData)",
          "%1: %2 bir yapılandırma dosyası değil (deviceModel ve profileData gerekir)",
          "%1：%2 不是配置文件（需要 deviceModel 和 profileData）"},
    Entry{"importMaxLimit", "%1: %2 (a device keeps at most %3 configurations)",
          "%1: %2 (bir cihaz en fazla %3 yapılandırma tutar)", "%1：%2（每个设备最多保存 %3 个配置）"},
    Entry{"importTooLarge", "%1: %2 (%3 is larger than 1 MiB)", "%1: %2 (%3 1 MiB'den büyük)",
          "%1：%2（%3 大于 1 MiB）"},
    Entry{"importFailType", "%1: %2 (%3: %4)", "%1: %2 (%3: %4)", "%1：%2（%3：%4）"},
    Entry{"imported", "%1: configuration %2 (%3).", "%1: %2. yapılandırma (%3).",
          "%1：配置 %2（%3）。"},
    Entry{"alreadyInUse", "Configuration %1 (%2) is already in use; nothing written.",
          "%1. yapılandırma (%2) zaten kullanımda; hiçbir şey yazılmadı.",
          "配置 %1（%2）已在使用中；未写入任何内容。"},
    Entry{"switched", "Configuration %1 (%2) is in use and written to the mouse.",
          "%1. yapılandırma (%2) kullanımda ve fareye yazıldı.", "配置 %1（%2）已启用并写入鼠标。"},
    Entry{"createMaxLimit", "%1 (a device keeps at most %2 configurations; delete one first)",
          "%1 (bir cihaz en fazla %2 yapılandırma tutar; önce birini silin)",
          "%1（每个设备最多保存 %2 个配置；请先删除一个）"},
    Entry{"nameRefused", "%1; nothing was changed", "%1; hiçbir şey değiştirilmedi",
          "%1；未做任何更改"},
    Entry{"created", "%1: configuration %2 (%3), a copy of configuration %4.",
          "%1: %2. yapılandırma (%3), %4. yapılandırmanın bir kopyası.",
          "%1：配置 %2（%3），复制自配置 %4。"},
    Entry{"onBoardRename", "the on-board configuration (0) cannot be renamed",
          "yerleşik yapılandırma (0) yeniden adlandırılamaz", "板载配置（0）不能重命名"},
    Entry{"renamed", "%1: configuration %2 is now %3.", "%1: %2. yapılandırmanın adı artık %3.",
          "%1：配置 %2 现名为 %3。"},
    Entry{"onBoardDelete", "the on-board configuration (0) cannot be deleted",
          "yerleşik yapılandırma (0) silinemez", "板载配置（0）不能删除"},
    Entry{"inUseDelete", "%1 (switch to another configuration first)",
          "%1 (önce başka bir yapılandırmaya geçin)", "%1（请先切换到其他配置）"},
    Entry{"deleted", "%1: configuration %2 (%3).", "%1: %2. yapılandırma (%3).",
          "%1：配置 %2（%3）。"},
    // Applications linked to configurations.
    Entry{"ruleAdded", "%1 now brings configuration %2 (%3) into use when it comes to the front.",
          "%1 öne geldiğinde artık %2. yapılandırmayı (%3) kullanıma alıyor.",
          "%1 切换到前台时，现在会启用配置 %2（%3）。"},
    Entry{"ruleMoved", "%1 is no longer linked to configuration %2 (%3)",
          "%1 artık %2. yapılandırmaya (%3) bağlı değil", "%1 不再关联到配置 %2（%3）"},
    Entry{"ruleDeleted", "%1 no longer brings a configuration into use.",
          "%1 artık hiçbir yapılandırmayı kullanıma almıyor.", "%1 不再启用任何配置。"},
    Entry{"ruleNotFound", "%1 ('rules' lists the linked applications)",
          "%1 ('rules' bağlı uygulamaları listeler)", "%1（'rules' 会列出已关联的应用程序）"},
    Entry{"ruleDefaultSet",
          "Applications without a link now bring configuration %1 (%2) into use.",
          "Bağlantısı olmayan uygulamalar artık %1. yapılandırmayı (%2) kullanıma alıyor.",
          "没有关联的应用程序现在会启用配置 %1（%2）。"},
    Entry{"ruleDefaultLast",
          "Applications without a link now leave the configuration in use as it is.",
          "Bağlantısı olmayan uygulamalar artık kullanımdaki yapılandırmayı olduğu gibi bırakıyor.",
          "没有关联的应用程序现在不会更改正在使用的配置。"},
    Entry{"badRuleDefault",
          "'%1' is neither a configuration nor 'last': the positions are 0 to %2 ('rules' lists "
          "them)",
          "'%1' ne bir yapılandırma ne de 'last': konumlar 0 ile %2 arası ('rules' listeler)",
          "'%1' 既不是配置也不是 'last'：位置为 0 到 %2（'rules' 会列出）"},
    // The special-character rule of a new configuration's name, for message tables without it.
    Entry{"nameNoSpecial",
          "The configuration name cannot contain \" < > : / \\ | ? * or control characters",
          "Yapılandırma adı \" < > : / \\ | ? * ya da denetim karakterleri içeremez",
          "配置名称不能包含特殊字符（\" < > : / \\ | ? * 或控制字符）"},

    // Firmware.
    Entry{"updateRefused", "firmware update refused: %1", "ürün yazılımı güncellemesi reddedildi: %1",
          "固件更新被拒绝：%1"},
    Entry{"updating", "Updating firmware %1 -> %2", "Ürün yazılımı güncelleniyor %1 -> %2",
          "正在更新固件 %1 -> %2"},
    Entry{"waitingRestart", "Waiting for the mouse to restart...",
          "Farenin yeniden başlaması bekleniyor...", "正在等待鼠标重新启动……"},
    Entry{"updateFailed", "%1 (%2)", "%1 (%2)", "%1（%2）"},
    Entry{"restarted", "The mouse restarted with firmware %1.",
          "Fare %1 ürün yazılımıyla yeniden başladı.", "鼠标已使用固件 %1 重新启动。"},
    Entry{"updateNotBack", "the mouse did not come back with firmware %1 within %2 s",
          "fare %2 sn içinde %1 ürün yazılımıyla geri gelmedi",
          "鼠标未在 %2 秒内以固件 %1 重新连接"},
    Entry{"updateOtherVersion", "the mouse did not come back with firmware %1: it restarted with %2",
          "fare %1 ürün yazılımıyla geri gelmedi: %2 ile yeniden başladı",
          "鼠标未以固件 %1 重新连接：它以 %2 重新启动"},
};
// clang-format on

const Entry *find(const QString &key)
{
    // Goes through the table by reference because the address of the element is returned. It
    // points into the constant array and stays valid for the whole run; with a copy as loop
    // variable it would point to an object that is already gone. The search is linear and converts
    // each key it compares, which suits messages printed now and then rather than a call in a
    // tight loop.
    for (const Entry &e : ENTRIES)
        if (key == QString::fromUtf8(e.key))
            return &e;
    // Not finding a key is an ordinary result and no error: text() asks for singular forms that
    // mostly do not exist, and has() turns this null into false. Whoever calls find() has to test
    // the pointer before using it.
    return nullptr;
}

/// Replaces every %1 ... %9 in one pass, so that a value holding "%2" stays as it is.
QString fill(const QString &text, const QStringList &args)
{
    // The result is built apart from the template, which is never changed. For "Deleted macro %1
    // (%2)." with the values "5" and "Jump", the plain characters are copied one by one, the two
    // placeholders add "5" and "Jump", and the result is "Deleted macro 5 (Jump).".
    QString out;
    // Only a first estimate that saves repeated growing. The template's length counts two
    // characters for each placeholder, so long values such as paths make the string grow beyond
    // it, which QString does by itself.
    out.reserve(text.size());
    // The index runs over the template and moves on by one here; a replaced placeholder moves it
    // once more inside the loop. An inserted value is never read again, since only the template is
    // scanned.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The length is tested before the next character is read, because at() must not be called
        // past the end; a "%" at the very end is thus copied like any other character. "%0" and
        // "%" before a letter stay as they are. There is no escape by doubling: in "%%1" the first
        // sign is copied and "%1" is then replaced.
        if (c == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1) >= QLatin1Char('1') &&
            text.at(i + 1) <= QLatin1Char('9')) {
            // Turns the digit into an index from 0: '1' gives 0 and '9' gives 8. Just one digit is
            // read, so "%10" means the first value followed by a "0", and a message can take at
            // most nine values.
            const int n = text.at(i + 1).unicode() - '1';
            // A number without a value is no error. With two values, "%3" fails this test and
            // falls through to the copying below: "%" is added now and "3" on the next round, so
            // the placeholder stays visible in the output.
            if (n < args.size()) {
                // Nothing is used up, so the same number may occur again: "setStored" names the
                // configuration by %2 once in its first sentence and once more in the command it
                // suggests, and both get the same value.
                out += args.at(n);
                // Skips the digit, while the loop's own step skips the "%". Without it the digit
                // would be copied after the value, and "Deleted macro %1" with the value "5" would
                // become "Deleted macro 51".
                ++i;
                // Passes over the copying at the end of the loop, which would otherwise add the
                // "%" after the inserted value.
                continue;
            }
        }
        // Reached by ordinary characters and by each "%" that was not replaced. It copies one
        // UTF-16 unit at a time; a character made of two units arrives whole, because neither half
        // can equal "%" and both are copied in turn.
        out += c;
    }
    // Values whose number does not occur in the template are dropped without notice.
    // "profileOptionRange_one" relies on this: it uses %1 alone, though the general form of the
    // same message takes three values. An empty template gives an empty string.
    return out;
}

} // namespace

// Looks up in up to three steps, each one used when the step before found nothing: the singular
// entry, the entry of the plain key, and at last the key as its own text. The language matters
// only after an entry was found, so a missing translation is never searched for in another entry.
QString Messages::text(const QString &language, const Message &message)
{
    // The count only selects the form and is not inserted; a number to be shown has to be among
    // the values as well. With count 1 and the values "3", "1" and "0", the key
    // "profileOptionRange" gives "--profile 3: the mouse has 1 configuration, 0". With count 4 and
    // "7", "4" and "3" it gives "--profile 7: the mouse has 4 configurations, 0 to 3".
    const Entry *entry = message.count == 1 ? find(message.key + QStringLiteral("_one")) : nullptr;
    // Covers both a count other than 1 and a message that has no singular entry. A message
    // therefore needs a "_one" entry only where its wording differs for one item.
    if (!entry)
        entry = find(message.key);
    // The key itself becomes the template and its placeholders are filled as well, so a key "Hello
    // %1" with the value "x" gives "Hello x". A mistyped key shows up in the output in this way,
    // instead of as an empty line. It is the same in every language.
    if (!entry)
        return fill(message.key, message.args);
    // The code has to match in full and in case: "tr" or "tr_tr" would give English. Callers
    // therefore have to pass a normalized code, as main() does with the stored language. A further
    // language needs a field in Entry, a string in each entry and a branch here.
    const char *chosen = language == QLatin1String("tr_TR")   ? entry->tr
                         : language == QLatin1String("zh_CN") ? entry->zh
                                                              : entry->en;
    // The strings are decoded as UTF-8 because the Turkish and Chinese texts lie outside ASCII;
    // read as Latin-1 they would be garbled. Decoding comes before filling, so that fill() works
    // on characters and not on single bytes.
    return fill(QString::fromUtf8(chosen), message.args);
}

// Lets a caller tell a known key from an unknown one, which the result of text() does not show,
// since that gives back the key itself. Useful before choosing between an entry of this table and
// a text from elsewhere.
bool Messages::has(const QString &key)
{
    // Looks for exactly the given key and adds no "_one". The singular entry counts as a key of
    // its own, so asking for "profileOptionRange_one" gives true, while a key that had only a
    // singular entry would give false under its plain name.
    return find(key) != nullptr;
}

} // namespace zt::cli
