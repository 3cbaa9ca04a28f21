#include "commands/library_call.h"

#include "commands/print_ioasc_message.h"
#include "kadlib/kadlib.h"

LibraryEntry gLibraryEntry = KadInvokeMethod;

void show_controller_status(StatusCode code) {
  if (kad::IsAdapterStatus(code)) print_ioasc_message(code);
}
