#pragma once

class FilePicker;

// Opening and creating a bookingfile, the steps that the connect form and the planners' menus
// share. Each stores the choice in gDatabasePath and in paths.mdb; the caller then runs the
// start-up again in its own way.
namespace BookingfileChoice {

// Shows the picker's open dialog. A confirmed file is accepted when its extension is "mdb" and
// it is a bookingfile; otherwise "File Error" says why (a settings file, a database of another
// kind, a file in use or damaged) and nothing is stored. True when a file was accepted.
bool OpenExisting(FilePicker &picker);

// Shows the picker's create dialog and makes the new bookingfile, a copy of Emptydatabase.mdb
// named after the chosen name with ".mdb"; an existing file of that name is replaced only when
// the user agrees, never the bookingfile in use nor a settings file. True only when the new file was made and chosen;
// a cancelled dialog, an empty name or a failed copy (after a message) answer false and leave
// the file chosen before as it was.
bool CreateNew(FilePicker &picker);

// The steps after a confirmed dialog, on the picker's chosen file.
bool AcceptOpenedFile(const FilePicker &picker);
bool CreateFromTemplate(const FilePicker &picker);

} // namespace BookingfileChoice
