// The program's calls into the page. The page sets Module.orbalixHost before the program
// starts; each function here forwards to it, the waiting ones through Asyncify.
mergeInto(LibraryManager.library, {
  orbalix_host_write: function (bytes, count) {
    Module.orbalixHost.write(HEAPU8.subarray(bytes, bytes + count));
  },
  orbalix_host_take_input: function (bytes, capacity) {
    return Module.orbalixHost.takeInput(HEAPU8.subarray(bytes, bytes + capacity));
  },
  orbalix_host_wait_input: function (timeoutMs) {
    return Asyncify.handleAsync(function () {
      return Module.orbalixHost.waitInput(timeoutMs);
    });
  },
  orbalix_host_input_waiting: function () {
    return Module.orbalixHost.inputWaiting();
  },
  orbalix_host_sound: function (frequencyHz, durationMs) {
    Module.orbalixHost.sound(frequencyHz, durationMs);
  },
  orbalix_host_sleep: function (durationMs) {
    return Asyncify.handleAsync(function () {
      return Module.orbalixHost.sleep(durationMs);
    });
  },
  orbalix_host_announce: function (text, length) {
    Module.orbalixHost.announce(HEAPU8.slice(text, text + length));
  },
  orbalix_host_waiting_on: function (view, length) {
    Module.orbalixHost.waitingOn(String.fromCharCode(...HEAPU8.subarray(view, view + length)));
  },
  orbalix_host_report: function (text, length) {
    Module.orbalixHost.report(HEAPU8.slice(text, text + length));
  },
  orbalix_host_meal: function (text, textLength, csv, csvLength, keep) {
    return Module.orbalixHost.meal(HEAPU8.slice(text, text + textLength),
      HEAPU8.slice(csv, csv + csvLength), keep !== 0) ? 1 : 0;
  },
  orbalix_host_meal_fault: function (text, length) {
    Module.orbalixHost.mealFault(HEAPU8.slice(text, text + length));
  },
  orbalix_host_ended: function (status) {
    Module.orbalixHost.ended(status);
  },
});
