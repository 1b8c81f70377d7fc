Module.onRuntimeInitialized = function () { startPage(Module); };
