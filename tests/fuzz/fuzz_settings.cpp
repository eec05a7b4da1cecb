// Settings readers: the input as each fixed-width settings file (config.chu, config1.chu,
// config.lis), read by the four readers. No input may crash them, and no field may take
// more than its width.
#include "FuzzSupport.h"

#include "common/Prompter.h"
#include "common/WorkFolder.h"
#include "platform/tables/Cursor.h"
#include "shell/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* name : {"config.chu", "config1.chu", "config.lis"})
        fuzz::writeFile(fuzz::scratchPath(QString::fromLatin1(name)), bytes);
    const WorkFolder folder(fuzz::scratch());
    ScriptedPrompter prompter;
    for (auto reader : {shell::com_ini, shell::com1_ini, shell::status_ini, shell::readymix_ini}) {
        ProgramState state;
        state.company_jong = 1;
        try {
            FUZZ_CHECK(reader(state, folder, prompter));
        } catch (const tables::Error& e) {
            // Only an entity view the ribbon files cannot use is refused, by name.
            FUZZ_CHECK(e.message().contains(QStringLiteral("57번째 바이트")));
            FUZZ_CHECK(state.company_jong == 1);
        }
        FUZZ_CHECK(state.def_dir.size() <= 61);  // 60 bytes and the '\' added
        FUZZ_CHECK(state.ch_nolo.size() <= 4 && state.sha_d.size() <= 2 && state.id_chk.size() <= 15);
    }
    FUZZ_CHECK(prompter.shown().isEmpty());
    return 0;
}
