// The page's view of the engine: one WebEngine for the page's lifetime.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include "web/webengine.h"

namespace {

emscripten::val Bytes(const fg::WebEngine& engine) {
    // A view into the engine's memory, valid until the next call: the page copies it at once.
    return emscripten::val(emscripten::typed_memory_view(engine.bytes().size(),
                                                         reinterpret_cast<const unsigned char*>(engine.bytes().data())));
}

}  // namespace

EMSCRIPTEN_BINDINGS(funktiograph) {
    emscripten::class_<fg::WebEngine>("Engine")
        .constructor<>()
        .function("loadSettings", &fg::WebEngine::loadSettings)
        .function("optionsBegin", &fg::WebEngine::optionsBegin)
        .function("optionsEnter", &fg::WebEngine::optionsEnter)
        .function("optionsLeave", &fg::WebEngine::optionsLeave)
        .function("optionsCheck", &fg::WebEngine::optionsCheck)
        .function("optionsAccept", &fg::WebEngine::optionsAccept)
        .function("enterFormula", &fg::WebEngine::enterFormula)
        .function("valueColumns", &fg::WebEngine::valueColumns)
        .function("integral", &fg::WebEngine::integral)
        .function("report", &fg::WebEngine::report)
        .function("valueTableFile", &fg::WebEngine::valueTableFile)
        .function("discussion", &fg::WebEngine::discussion)
        .function("graph", &fg::WebEngine::graph)
        .function("graphSvg", &fg::WebEngine::graphSvg)
        .function("readout", &fg::WebEngine::readout)
        .function("bytes", &Bytes);
}
