// What SDL 2.26's browser audio expects from its Emscripten but 3.1.6 does not have. Resuming a
// suspended audio context at the first key, click or touch (browsers start audio only after a gesture).
function autoResumeAudioContext(context, elements) {
  if (!elements) elements = [document, document.getElementById('canvas')];
  ['keydown', 'mousedown', 'touchstart', 'pointerup'].forEach(function (name) {
    elements.forEach(function (element) {
      if (element) element.addEventListener(name, function () { if (context.state === 'suspended') context.resume(); }, {once: true});
    });
  });
}

// Its audio callback is called through dynCall, which this Emscripten leaves out unless asked.
function dynCall(signature, pointer, args) {
  return wasmTable.get(pointer).apply(null, args || []);
}
