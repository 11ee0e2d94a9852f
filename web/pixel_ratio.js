// The canvas's pixel density, as SDL asks for it (passed to emcc with
// --js-library; it stands in for emscripten's own function of that name).
//
// A phone at 3x would have the room rasterised at 1170 x 2532: three times
// the triangles' fill of a 2x screen for a picture nobody can tell apart at
// arm's length. The drawing buffer follows the screen up to 2x and stops
// there; the browser scales the canvas the rest of the way.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2.0);
  },
});
