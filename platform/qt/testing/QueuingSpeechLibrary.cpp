// A speech library for the test of the program's exit: releasing its engine queues an event into
// the Qt event loop, as a library may queue the rest of its clean-up, and unloading it writes
// to the file named by MK_SPEECH_EXIT_RECORD whether that event had been dispatched by then.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <cstdio>
#include <cstdlib>

#include "speech/AquesTalkDa.h"

namespace {

bool released = false;
bool dispatched = false;

// Its code lives in this library: an event still queued for it once the library is gone would
// be dispatched into unmapped code.
class Receiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User) {
            return QObject::event(e);
        }
        dispatched = true;
        return true;
    }
};

Receiver* receiver = nullptr;

__attribute__((destructor)) void recordAtUnload() {
    if (const char* path = std::getenv("MK_SPEECH_EXIT_RECORD")) {
        if (std::FILE* f = std::fopen(path, "w")) {
            std::fputs(!released    ? "never released\n"
                       : dispatched ? "dispatched\n"
                                    : "pending\n",
                       f);
            std::fclose(f);
        }
    }
    // Takes a pending event with it, so that a wrong order fails the test instead of crashing.
    delete receiver;
}

}  // namespace

unsigned AquesTalkDa_Create() {
    return 7;
}

int AquesTalkDa_Play(unsigned, const char*, int, void*, unsigned, unsigned) {
    return 0;
}

void AquesTalkDa_Release(unsigned) {
    released = true;
    receiver = new Receiver;
    QCoreApplication::postEvent(receiver, new QEvent(QEvent::User));
}
