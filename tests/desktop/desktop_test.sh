#!/usr/bin/env bash
# Both programs on a virtual X display of their own under openbox, driven
# with xdotool as a user would:
#   desktop_test.sh <mosaikum> <mailorix> <desktop_account> <output folder> <desktop_web_project> <metafile_drawer>
# Copies of the programs run from a folder of their own with a HOME of their
# own, so nothing collides with other tests. Every wait is a bounded poll;
# a failure leaves a screenshot of the screen in the output folder, beside
# the screenshots of the main steps.
set -uo pipefail
mosaikum_built=$1 mailorix_built=$2 account_tool=$3 out=$4 web_project_tool=$5 drawer_built=$6

for tool in Xvfb openbox xdotool xprop import identify compare convert qpdf python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"; exit 77; }
done

rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
pids=()
cleanup() {
  for ((k = ${#pids[@]} - 1; k >= 0; k--)); do kill "${pids[k]}" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

step="start"
# What was running, for a failure on a loaded machine.
running() {
  echo "the test's processes:"
  [ ${#pids[@]} -gt 0 ] && ps -o pid,stat,etime,pcpu,args -p "$(IFS=,; echo "${pids[*]}")" | cut -c1-160
  echo "the busiest processes (load $(cut -d' ' -f1-3 /proc/loadavg)):"
  ps -eo pid,stat,etime,pcpu,args --sort=-pcpu | head -n 16 | cut -c1-160
  [ -s "$work/xvfb.log" ] && echo "Xvfb's log:" && tail -n 20 "$work/xvfb.log"
  [ -s "$work/openbox.log" ] && echo "openbox's log:" && tail -n 20 "$work/openbox.log"
}
fail() {
  echo "FAILED at \"$step\": $*" >&2
  import -window root "$out/failure.png" 2>/dev/null && echo "screenshot: $out/failure.png" >&2
  running >&2
  exit 1
}
shot() { import -window root "$out/$1.png" 2>/dev/null; }

# poll <tenths of a second> <command...>: true as soon as the command is.
poll() {
  local tries=$1 i
  shift
  for ((i = 0; i < tries; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# The visible windows titled exactly so, oldest first.
windows() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null; }
# Waits for a visible window of that title that is none of the ids given.
new_window() {
  local title=$1 id i
  shift
  for ((i = 0; i < 150; i++)); do
    for id in $(windows "$title"); do
      [[ " $* " == *" $id "* ]] || { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable"; }
active_is() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
# The top-most client window, by the window manager's stacking order.
top_window() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | tail -n 1; }
on_top() { [ $(($(top_window))) -eq "$1" ]; }
click() { xdotool mousemove --sync --window "$1" "$2" "$3" click 1; }
type_text() { xdotool type --delay "${2:-8}" "$1"; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
# Waits for a dialog to come up on top and to take the keyboard.
dialog_on_top() {
  local id
  id=$(new_window "$@") || fail "no \"$1\" window"
  poll 50 on_top "$id" || fail "\"$1\" is not the top-most window (stacking: $(xprop -root _NET_CLIENT_LIST_STACKING))"
  poll 50 active_is "$id" || fail "\"$1\" does not have the focus"
  frame_on_screen "$id"
  echo "$id"
}

# --- Window placement: every window's frame (title bar included) on the screen.
# The frame is the window manager's window that holds the client: its
# ancestor just below the root.
frame_of() {
  local id=$1 parent
  while parent=$(xwininfo -tree -id "$id" | awk '/Parent window id/ {print $4}') &&
    [ $((parent)) -ne $(($(xwininfo -root | awk '/Window id/ {print $4}'))) ]; do
    id=$parent
  done
  echo "$id"
}
# "x y width height" of the window's frame.
frame_geometry() {
  xwininfo -id "$(frame_of "$1")" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2}
         END {print x, y, w, h}'
}
frame_inside() {
  local x y w h
  read -r x y w h < <(frame_geometry "$1")
  ((x >= 0 && y >= 0 && x + w <= 1280 && y + h <= 1024))
}
# Waits for the window manager to frame the window and fails unless the
# whole frame lies on the 1280x1024 screen.
frame_on_screen() {
  poll 20 frame_inside "$1" ||
    fail "the frame of \"$(xdotool getwindowname "$1")\" is off the screen: $(frame_geometry "$1") (x y width height)"
}
# Every visible window of the programs.
frames_on_screen() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST | sed 's/.*# //; s/,//g'); do
    xwininfo -id "$id" | grep -q IsViewable && frame_on_screen $((id))
  done
}
# --- End of window placement helpers.

# The display picks a free number itself.
# A loaded machine may take long to bring the display and the window
# manager up: two minutes each.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
poll 1200 test -s "$work/display" || fail "Xvfb did not start within 120 s"
export DISPLAY=":$(cat "$work/display")"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=xcb
unset SESSION_MANAGER
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
poll 1200 wm_up || fail "openbox did not start within 120 s"

# The programs in a folder of their own, as the build lays them out.
prog="$work/prog"
mkdir -p "$prog/OutMail" "$work/pictures" "$work/out"
cp "$mosaikum_built" "$prog/mosaikum" && cp "$drawer_built" "$prog/metafile_drawer" &&
  cp "$mailorix_built" "$prog/OutMail/mailorix" || fail "cannot copy the programs"
convert -size 320x200 gradient:red-blue "$work/pictures/rose.jpg" &&
  convert -size 240x320 plasma:fractal "$work/pictures/wizard.jpg" || fail "cannot make the pictures"

host="desktop-test.example"
main_title="Mosaikum - $host"
start_mosaikum() {  # $1: the language in settings.dat
  printf 'SOUND=OFF\r\nCOLOR=ON\r\nLANG=%s\r\n' "$1" >"$prog/settings.dat"
  xdotool mousemove 0 0  # off the start screen, whose hover texts would change it
  MOSAIKUM_WEB_HOST=$host "$prog/mosaikum" >>"$out/mosaikum.log" 2>&1 &
  mosaikum_pid=$!
  pids+=($mosaikum_pid)
  start_screen=$(new_window "Mosaikum") || fail "no start screen"
}
ended() { ! kill -0 "$mosaikum_pid" 2>/dev/null; }

# The start screen as it is first painted, and a second later: the language
# must be there from the first paint.
first_paint() {  # $1: the file
  local i
  for ((i = 0; i < 200; i++)); do
    import -window "$start_screen" "$1" 2>/dev/null && [ "$(identify -format %k "$1")" -gt 50 ] && return 0
    sleep 0.02
  done
  return 1
}
check_first_paint() {  # $1: the file of the first paint
  first_paint "$1" || fail "the start screen was never painted"
  local i later="$work/later.png"
  for ((i = 0; i < 10; i++)); do
    sleep 0.1
    import -window "$start_screen" "$later" 2>/dev/null
    [ "$(differing_pixels "$1" "$later")" = 0 ] || fail "the start screen changed after its first paint (language applied late)"
  done
}

# Positions in the main window: its pages begin 42 pixels down (menu and
# tabs), its controls are where the window's layout puts them.
page() { echo $(($1 + 1)) $(($2 + 42)); }
add_pictures=$(page 69 297)
start_button=$(page 542 335)
comment_box=$(page 183 354)
second_entry=$(page 80 55)

open_main_window() {
  click "$start_screen" 100 174  # the PDF button
  main=$(new_window "$main_title") || fail "no main window titled \"$main_title\""
  poll 50 active_is "$main" || fail "the main window does not have the focus"
}

# File > Exit, until the save question is up (a menu opened under load may
# miss the keys).
question_up() { [ -n "$(windows "Save Dialog")" ]; }
choose_exit() {
  local attempt
  for ((attempt = 0; attempt < 3; attempt++)); do
    click "$main" 18 9
    sleep 0.3
    xdotool key Down Down Down Return
    poll 30 question_up && return 0
    xdotool key Escape
  done
  return 1
}

step="English: first paint"
start_mosaikum eng
check_first_paint "$work/start-eng.png"
shot 01-start-screen

step="English: PDF main window"
open_main_window
shot 02-main-window

step="English: add two pictures through the open dialog"
click "$main" $add_pictures
open=$(dialog_on_top "Open") || exit 1
type_text "$work/pictures/"
xdotool key Return
sleep 0.3
shot 02b-open-dialog
type_text '"rose.jpg" "wizard.jpg"'
xdotool key Return
poll 50 gone "$open" || fail "the open dialog stayed"
poll 50 active_is "$main" || fail "the focus did not come back to the main window"

step="English: the selected entry shows its preview when clicked"
click "$main" $second_entry
preview="$work/preview.png"
import -window "$main" -crop 177x177+$((418 + 1))+$((28 + 42)) +repage "$preview"
[ "$(identify -format %k "$preview")" -gt 1000 ] || fail "the preview does not show wizard.jpg"
click "$main" $comment_box
xdotool key ctrl+a
type_text "Zauberer!"
shot 03-pictures-and-comment

step="English: Start, the PDF's Save As on top"
xdotool key ctrl+Tab  # to the PDF page, over the pages this mode hides
sleep 0.3
click "$main" $start_button
save=$(dialog_on_top "Save As") || exit 1
shot 04-pdf-save-as
type_text "$work/out/album.pdf"
xdotool key Return
poll 300 test -s "$work/out/album.pdf" || fail "no PDF written"
notice=$(new_window "Mosaikum" "$start_screen") || fail "no notice that the PDF is complete"
poll 50 on_top "$notice" || fail "the notice is not on top"
click "$notice" 299 104  # "Nicht zeigen"
poll 50 gone "$notice" || fail "the notice stayed"
qpdf --check "$work/out/album.pdf" >"$work/qpdf.txt" 2>&1 || fail "qpdf --check: $(cat "$work/qpdf.txt")"

step="English: File > Exit > Yes, the project's Save As on top"
choose_exit || fail "File > Exit brought no save question"
question=$(dialog_on_top "Save Dialog") || exit 1
shot 05-save-question
import -window "$question" "$work/question-eng.png"
click "$question" 105 79  # Yes
save=$(dialog_on_top "Save As") || exit 1
shot 06-project-save-as
type_text "$work/out/project"
xdotool key Return
poll 100 ended || fail "the program did not end"
[ -s "$work/out/project.tt2" ] || fail "no project written"
[ "$(tr -d '\r' <"$work/out/project._tk")" = " "$'\n'"Zauberer!" ] || fail "comments stored: $(cat -A "$work/out/project._tk")"
grep -q "LANG=eng" "$prog/settings.dat" || fail "settings.dat not written"

step="German: first paint"
rm -f "$prog/settings.dat"
start_mosaikum deu
check_first_paint "$work/start-ger.png"
[ "$(differing_pixels "$work/start-eng.png" "$work/start-ger.png")" -gt 1000 ] || fail "the German start screen looks English"
shot 07-start-screen-german

step="German: Qt's own dialogs speak German"
open_main_window
click "$main" $add_pictures
open=$(dialog_on_top "Öffnen") || exit 1
xdotool key Escape
poll 50 gone "$open" || fail "the open dialog stayed"

step="German: the save question with Ja and Nein"
choose_exit || fail "File > Exit brought no save question"
question=$(dialog_on_top "Save Dialog") || exit 1
shot 08-save-question-german
import -window "$question" "$work/question-ger.png"
[ "$(differing_pixels "$work/question-eng.png" "$work/question-ger.png")" -gt 200 ] ||
  fail "the save question looks as in English"
click "$question" 215 79  # Nein
poll 100 ended || fail "the program did not end"
grep -q "LANG=deu" "$prog/settings.dat" || fail "settings.dat does not keep German"

step="SIGTERM while a message box is open"
start_mosaikum deu
open_main_window
click "$main" $comment_box
xdotool key ctrl+Tab
sleep 0.3
click "$main" $start_button  # an empty list: a message box
box=$(new_window "Mosaikum" "$start_screen") || fail "no message box"
poll 50 on_top "$box" || fail "the message box is not on top"
kill -TERM "$mosaikum_pid"
poll 50 ended || fail "the program did not end at once"
wait "$mosaikum_pid"
status=$?
[ "$status" = 0 ] || fail "exit status $status"

step="Mailorix: the window"
cat >"$work/listener.py" <<'EOF'
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(5)
open(sys.argv[1], "w").write(str(server.getsockname()[1]))
while True:
    connection, _ = server.accept()
    open(sys.argv[2], "a").write("connected\n")
    connection.close()
EOF
/usr/bin/python3 "$work/listener.py" "$work/port" "$work/connections" &
pids+=($!)
poll 100 test -s "$work/port" || fail "the listener did not start"
mail="$prog/OutMail"
printf '<html><body>Pictures</body></html>\r\n' >"$mail/index.html"
convert -size 80x60 gradient:green-yellow "$mail/th_0.jpg"
"$account_tool" "$mail/kto.dat" Local 127.0.0.1 "$(cat "$work/port")" anna@x.test || fail "cannot write kto.dat"
"$mail/mailorix" 1 >>"$out/mailorix.log" 2>&1 &
mailorix_pid=$!
pids+=($mailorix_pid)
mailer=$(new_window "TESSERA THUMBNAILS Gallery-Mailer") || fail "no mail sender window"
shot 09-mailer

step="Mailorix: a long To is refused before connecting"
click "$mailer" 272 42  # the account box
xdotool key Down
click "$mailer" 272 106  # To
to=""
for ((n = 1; n <= 50; n++)); do to+="reader$n@example.test;"; done
type_text "${to%;}" 1
send_refused() {  # Send is enabled by the window's timer: press it until it answers
  local i
  for ((i = 0; i < 30; i++)); do
    click "$mailer" 200 176
    box=$(windows "Mailorix" | head -n 1)
    [ -n "$box" ] && return 0
    sleep 0.2
  done
  return 1
}
send_refused || fail "Send brought no message"
shot 10-mailer-refused
[ ! -s "$work/connections" ] || fail "the mail sender connected before refusing"
xdotool key Return
poll 50 gone "$box" || fail "the message stayed"

step="Mailorix: Send is enabled again"
send_refused || fail "Send stays disabled"
xdotool key Return
poll 50 gone "$box" || fail "the message stayed"
[ ! -s "$work/connections" ] || fail "the mail sender connected"
click "$mailer" 344 176  # Close
mailer_ended() { ! kill -0 "$mailorix_pid" 2>/dev/null; }
poll 100 mailer_ended || fail "the mail sender did not end"

# --- The hand-off: the mail sender above the gallery builder, every frame on the screen.
# The e-mail gallery of one picture, and Start on its page.
open_mail_main_window() {  # $1: the picture, rose.jpg if none
  click "$start_screen" 240 174  # the e-mail button
  main=$(new_window "$main_title") || fail "no main window titled \"$main_title\""
  poll 50 active_is "$main" || fail "the main window does not have the focus"
  click "$main" $add_pictures
  open=$(dialog_on_top "Open") || exit 1
  type_text "$work/pictures/${1:-rose.jpg}"
  xdotool key Return
  poll 50 gone "$open" || fail "the open dialog stayed"
  click "$main" 350 30  # the tab "Create E-Mail Gallery"
  sleep 0.3
}
step="E-mail mode: Start opens the mail sender on top and active"
start_mosaikum eng
open_mail_main_window
frames_on_screen
click "$main" $start_button
mailer=$(new_window "TESSERA THUMBNAILS Gallery-Mailer") || fail "no mail sender after Start"
mailorix_pid=$(xdotool getwindowpid "$mailer")
pids+=($mailorix_pid)
poll 50 on_top "$mailer" || fail "the mail sender is not the top-most window (stacking: $(xprop -root _NET_CLIENT_LIST_STACKING))"
poll 50 active_is "$mailer" || fail "the mail sender does not have the focus"
sleep 0.5  # still so once the builder has finished its run
on_top "$mailer" && active_is "$mailer" || fail "the mail sender went under the builder's windows"
shot 11-handoff
frames_on_screen
[ -s "$mail/th_0.jpg" ] && [ -s "$mail/index.html" ] || fail "no e-mail gallery handed off"

step="Mailorix: the protocol window with its title bar on the screen"
click "$mailer" 272 42  # the account box
xdotool key Down
click "$mailer" 272 106  # To
type_text "ben@example.test"
control=""
for ((i = 0; i < 30; i++)); do  # Send is enabled by the window's timer
  click "$mailer" 200 176
  sleep 0.2
  control=$(windows "Control" | head -n 1)
  [ -n "$control" ] && break
done
[ -n "$control" ] || fail "Send showed no protocol window"
poll 50 on_top "$control" || fail "the protocol window is not on top"
shot 12-protocol-window
frames_on_screen

step="Mailorix: a message box shows its whole title"
click "$mailer" 30 9  # Accounts
sleep 0.3
xdotool key Down Return  # New
editor=$(dialog_on_top "Edit / New Accounts") || exit 1
type_text "Second"
xdotool key Tab
type_text "127.0.0.1"
click "$editor" 300 230  # eMail-Adress
type_text "anna@x.test"
click "$editor" 300 264  # Save settings
box=$(dialog_on_top "Mailorix") || exit 1  # "Account be added"
shot 13-short-message
read -r _ _ box_width _ < <(frame_geometry "$box")
# The title, about 55 pixels in openbox's bold face, beside its icon and
# three buttons, about 115.
((box_width >= 180)) || fail "the message box is $box_width pixels wide: its title is cut"
xdotool key Return
poll 50 gone "$box" || fail "the message stayed"
click "$mailer" 344 176  # Close
poll 100 mailer_ended || fail "the mail sender did not end"
kill -TERM "$mosaikum_pid"
poll 50 ended || fail "the gallery builder did not end"
# --- End of the hand-off steps.

# --- Both programs at once, in a hurry: one mail per Send, one sender at a
# time, every notice of the sender in front.
mailer_title="TESSERA THUMBNAILS Gallery-Mailer"
peers=$(cd "$(dirname "${BASH_SOURCE[0]}")/../peers" && pwd)
a_bare_spot=$(page 29 343)  # beside the comment box, under no tool window
stays_on_top() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
# The sender that showed this window, to end at the end.
note_sender() {
  mailorix_pid=$(xdotool getwindowpid "$1")
  pids+=($mailorix_pid)
}
sender_started() {  # after Start: the sender's first window, on top and active
  local first
  first=$(new_window "$1") || fail "no \"$1\" window after Start"
  poll 50 on_top "$first" || fail "\"$1\" is not the top-most window (stacking: $(xprop -root _NET_CLIENT_LIST_STACKING))"
  poll 50 active_is "$first" || fail "\"$1\" does not have the focus"
  sleep 0.5  # still so once the builder has finished its run
  on_top "$first" && active_is "$first" || fail "\"$1\" went under the builder's windows"
  echo "$first"
}
# The top-most window is the sender's (its main window or one it owns).
sender_on_top() { [ "$(xdotool getwindowpid $(($(top_window))) 2>/dev/null)" = "$mailorix_pid" ]; }
mail_folder_state() { (cd "$mail" && find . -type f -print0 | sort -z | xargs -0 md5sum); }

# The starting sender's notice that it found no body, in front of the main
# window, which gives up staying on top until Return and Close end the sender.
sender_notice_in_front() {  # $1: the screenshot's name
  notice=$(sender_started "Mailorix") || exit 1
  note_sender "$notice"
  shot "$1"
  stays_on_top "$main" && fail "the main window stays on top over the running sender"
  xdotool key Return
  poll 50 gone "$notice" || fail "Return did not close the notice"
  mailer=$(new_window "$mailer_title") || fail "no mail sender window after its notice"
  poll 50 active_is "$mailer" || fail "the mail sender does not have the focus after its notice"
  click "$mailer" 344 176  # Close
  poll 100 mailer_ended || fail "the mail sender did not end"
  poll 50 stays_on_top "$main" || fail "the main window does not stay on top again once the sender ended"
}

step="Mail sender: its start-up notice opens in front of the builder"
# A sender that finds no body says so as it starts, before its window shows.
mv "$mail/mailorix" "$mail/mailorix.real"
printf '#!/bin/sh\nrm -f index.html\nexec ./mailorix.real "$@"\n' >"$mail/mailorix"
chmod +x "$mail/mailorix"
start_mosaikum eng
open_mail_main_window
stays_on_top "$main" || fail "the main window does not stay on top"
click "$main" $start_button
sender_notice_in_front 19-sender-start-notice
mv "$mail/mailorix.real" "$mail/mailorix"

step="Mail sender: a triple click on Send sends one message"
/usr/bin/python3 "$peers/smtp_server.py" --dir "$work/smtp" --port-file "$work/smtp-port" &
pids+=($!)
mkdir -p "$work/smtp"
poll 100 test -s "$work/smtp-port" || fail "the SMTP server did not start"
rm -f "$mail/kto.dat"
"$account_tool" "$mail/kto.dat" Local 127.0.0.1 "$(tr -d '\n' <"$work/smtp-port")" anna@x.test || fail "cannot write kto.dat"
click "$main" $start_button
mailer=$(sender_started "$mailer_title") || exit 1
note_sender "$mailer"
click "$mailer" 272 42  # the account box
xdotool key Down
click "$mailer" 272 106  # To
type_text "ben@example.test"
sleep 1.2  # Send is enabled by the window's timer
xdotool mousemove --sync --window "$mailer" 200 176 click --repeat 3 --delay 80 1
poll 100 test -s "$work/smtp/msg-0.env" || fail "no message at the SMTP server"
control=$(windows "Control" | head -n 1)
[ -n "$control" ] || fail "Send showed no protocol window"
shot 20-one-send-after-a-triple-click
sleep 2  # time for a second send, which must not come
[ "$(ls "$work/smtp" | grep -c '\.eml$')" = 1 ] || fail "$(ls "$work/smtp" | grep -c '\.eml$') messages after a triple click"

# Start in e-mail mode while the sender $mailer is open: the builder says to
# close it first and brings it to the front, and OutMail stays as it is.
start_refused_for_the_open_sender() {  # $1: the screenshot's name
  mail_folder_state >"$work/outmail-before"
  click "$main" $start_button
  box=$(dialog_on_top "Mosaikum" "$start_screen") || exit 1
  shot "$1"
  xdotool key Return
  poll 50 gone "$box" || fail "the message stayed"
  poll 50 sender_on_top || fail "the open sender did not come to the front (stacking: $(xprop -root _NET_CLIENT_LIST_STACKING))"
  poll 50 active_is "$mailer" || fail "the open sender does not have the focus"
  sleep 1
  [ "$(windows "$mailer_title" | wc -l)" = 1 ] || fail "a second mail sender opened"
  mail_folder_state | cmp -s - "$work/outmail-before" || fail "OutMail changed: $(mail_folder_state | diff - "$work/outmail-before")"
}

step="A second e-mail Start with the sender open starts nothing and leaves OutMail as it is"
start_refused_for_the_open_sender 21-sender-still-open

step="The sender's Program-Info box comes to the front with a second Start"
click "$mailer" 100 9  # Program-Info
info=$(dialog_on_top "Mailorix") || exit 1
click "$main" $a_bare_spot
poll 50 active_is "$main" || fail "a click on the builder did not activate it"
poll 50 on_top "$main" || fail "a click on the builder did not bring it to the front"
click "$main" $start_button
box=$(dialog_on_top "Mosaikum" "$start_screen") || exit 1
xdotool key Return
poll 50 gone "$box" || fail "the message stayed"
poll 50 on_top "$info" || fail "the sender's Program-Info box did not come to the front"
poll 50 active_is "$info" || fail "the sender's Program-Info box does not have the focus"
shot 22-program-info-in-front
xdotool key Return
poll 50 gone "$info" || fail "the Program-Info box stayed"
click "$mailer" 344 176  # Close
poll 100 mailer_ended || fail "the mail sender did not end"
poll 50 stays_on_top "$main" || fail "the main window does not stay on top again once the sender ended"

step="A second builder's start screen opens in front of the first's main window"
first_start_screen=$start_screen first_pid=$mosaikum_pid
xdotool mousemove 0 0
"$prog/mosaikum" >>"$out/mosaikum.log" 2>&1 &
second_pid=$!
pids+=($second_pid)
second=$(new_window "Mosaikum" "$first_start_screen") || fail "no second start screen"
poll 50 on_top "$second" || fail "the second start screen is not the top-most window (stacking: $(xprop -root _NET_CLIENT_LIST_STACKING))"
poll 50 active_is "$second" || fail "the second start screen does not have the focus"
shot 23-second-builder-in-front
kill -TERM "$second_pid"
kill -TERM "$first_pid"
mosaikum_pid=$first_pid
poll 50 ended || fail "the gallery builder did not end"

step="A sender left open keeps OutMail: a second builder in e-mail mode rewrites nothing while it is open"
start_mosaikum eng
open_mail_main_window
click "$main" $start_button
mailer=$(sender_started "$mailer_title") || exit 1
note_sender "$mailer"
left_sender=$mailorix_pid
mail_folder_state >"$work/outmail-left"
kill -TERM "$mosaikum_pid"
poll 50 ended || fail "the first builder did not end"
kill -0 "$left_sender" 2>/dev/null || fail "the sender ended with its builder"
start_mosaikum eng
open_mail_main_window wizard.jpg
stays_on_top "$main" && fail "the second builder's main window stays on top over the sender left open"
start_refused_for_the_open_sender 23b-left-sender-still-open
mail_folder_state | cmp -s - "$work/outmail-left" || fail "OutMail changed: $(mail_folder_state | diff - "$work/outmail-left")"

step="The sender left open sends its own gallery whole"
sent=$(ls "$work/smtp" | grep -c '\.eml$')
click "$mailer" 272 42  # the account box
xdotool key Down
click "$mailer" 272 106  # To
type_text "ben@example.test"
sleep 1.2  # Send is enabled by the window's timer
click "$mailer" 200 176
poll 100 test -s "$work/smtp/msg-$sent.env" || fail "no message at the SMTP server"
shot 23c-left-sender-sent-its-gallery
# Each picture of the message with its content id and the md5 of its bytes.
attached=$(/usr/bin/python3 -c '
import email, hashlib, sys
message = email.message_from_binary_file(open(sys.argv[1], "rb"))
for part in message.walk():
    if part.get_content_maintype() == "image":
        print(part["Content-ID"], hashlib.md5(part.get_payload(decode=True)).hexdigest())
' "$work/smtp/msg-$sent.eml")
[ "$attached" = "<th_0.jpg> $(awk '$2 == "./th_0.jpg" {print $1}' "$work/outmail-left")" ] ||
  fail "the message carries other pictures than the sender's gallery: $attached"
click "$mailer" 344 176  # Close
poll 100 mailer_ended || fail "the mail sender did not end"
poll 50 stays_on_top "$main" || fail "the main window does not stay on top again once the sender left open ended"

step="Once the sender left open is closed the second builder's gallery is made and handed off"
click "$main" $start_button
mailer=$(sender_started "$mailer_title") || exit 1
note_sender "$mailer"
mail_folder_state | grep -q "$(awk '$2 == "./th_0.jpg" {print $1}' "$work/outmail-left")  ./th_0.jpg" &&
  fail "OutMail still holds the first gallery's thumbnail"
click "$mailer" 344 176  # Close
poll 100 mailer_ended || fail "the mail sender did not end"
poll 50 stays_on_top "$main" || fail "the main window does not stay on top again once the sender ended"

step="A sender started by hand beside an open main window opens in front of it"
mv "$mail/index.html" "$work/index.html.kept"  # so it says so as it starts
"$mail/mailorix" 1 >>"$out/mailorix.log" 2>&1 &
pids+=($!)
sender_notice_in_front 23d-hand-started-sender-in-front
mv "$work/index.html.kept" "$mail/index.html"
kill -TERM "$mosaikum_pid"
poll 50 ended || fail "the gallery builder did not end"
# --- End of both programs at once.

# ---- The gallery builder's windows, Start and files ----
# Tool windows stay above the main window, a double click on Start makes one
# run, a close during a run stops it, Save As asks before replacing a file,
# and the New Folder dialog asks for a new name each time.

# Clicks the close box that the window manager draws in the window's frame.
close_box() {
  local x y w right top
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4} /Width/{print "w="$2}')"
  read -r _ right top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  xdotool mousemove --sync $((x + w + right - 10)) $((y - top / 2)) click 1
}
# add_pictures <folder> <names...>: through the open dialog.
add_pictures() {
  local folder=$1 names="" name open
  shift
  for name in "$@"; do names+="\"$name\" "; done
  click "$main" $add_pictures
  open=$(dialog_on_top "Open") || exit 1
  type_text "$folder/"
  xdotool key Return
  sleep 0.3
  type_text "$names"
  xdotool key Return
  poll 50 gone "$open" || fail "the open dialog stayed"
  poll 50 active_is "$main" || fail "the focus did not come back to the main window"
}
save_as_count() { windows "Save As" | wc -l; }
# Types the PDF's name into its Save As, waits for the file and closes the
# notice that it is complete.
pdf_saved_as() {
  type_text "$1"
  xdotool key Return
  poll 300 test -s "$1" || fail "no PDF written"
  notice=$(new_window "Mosaikum" "$start_screen") || fail "no notice that the PDF is complete"
  click "$notice" 299 104  # "Nicht zeigen"
  poll 50 gone "$notice" || fail "the notice stayed"
}
edit_picture=$(page 460 221)
settings_link=$(page 330 184)
pictures_tab="52 30"
pdf_tab="144 30"

step="Tool windows: the picture editor stays above the main window"
start_mosaikum eng
open_main_window
add_pictures "$work/pictures" rose.jpg wizard.jpg
click "$main" $second_entry
choose_rotation() {
  click "$main" $edit_picture
  sleep 0.3
  xdotool key Down Return
}
choose_rotation
editor=$(dialog_on_top "Edit Picture / Bild bearbeiten..") || exit 1
click "$main" $a_bare_spot
poll 50 active_is "$main" || fail "a click on the main window did not activate it"
sleep 0.3
on_top "$editor" || fail "the picture editor went under the main window"
shot 14-editor-above-main-window
xdotool windowmove --sync "$editor" 0 0  # off the "Edit Picture.." link it covers
choose_rotation
poll 50 active_is "$editor" || fail "choosing Rotation again did not bring the open editor to the front"
on_top "$editor" || fail "the editor chosen again is not on top"
close_box "$editor"
poll 50 gone "$editor" || fail "the editor's close box did not close it"

step="Tool windows: the limits dialog stays above the main window"
click "$main" $pdf_tab
click "$main" $settings_link
limits=$(dialog_on_top "Internet / Browser optimizes & Image Kompression") || exit 1
click "$main" $a_bare_spot
poll 50 active_is "$main" || fail "a click on the main window did not activate it"
sleep 0.3
on_top "$limits" || fail "the limits dialog went under the main window"
click "$main" $settings_link
poll 50 active_is "$limits" || fail "Settings.. again did not bring the open limits dialog to the front"
close_box "$limits"
poll 50 gone "$limits" || fail "the limits dialog's close box did not close it"

step="Start: a double click makes one Save As and one PDF"
xdotool mousemove --sync --window "$main" $start_button click --repeat 2 --delay 120 1
save=$(dialog_on_top "Save As") || exit 1
sleep 1
[ "$(save_as_count)" = 1 ] || fail "$(save_as_count) Save As windows"
shot 15-one-save-as-after-a-double-click
pdf_saved_as "$work/out/twice.pdf"
# Not the start screen under it, which openbox would pick.
poll 50 active_is "$main" || fail "the focus did not come back to the main window after the notice"
sleep 1
[ "$(save_as_count)" = 0 ] || fail "a second Save As came after the first PDF"
[ -z "$(windows "Mosaikum" | grep -vx "$start_screen")" ] || fail "a second run's notice came"

step="Save As: an existing PDF is replaced only when the user says so"
cp "$work/out/twice.pdf" "$work/before.pdf"
click "$main" $start_button
save=$(dialog_on_top "Save As") || exit 1
xdotool key Return  # the name of the last PDF is there already
question=$(dialog_on_top "Save As" "$save") || exit 1
shot 16-replace-question
xdotool key Return  # No, the default
poll 50 gone "$question" || fail "the question stayed"
poll 50 active_is "$save" || fail "No did not go back to the Save As"
xdotool key Escape
poll 50 gone "$save" || fail "the Save As stayed"
cmp -s "$work/before.pdf" "$work/out/twice.pdf" || fail "the PDF was replaced"

step="A close of the main window during a run stops the run"
# Pictures big enough that the run lasts some seconds.
convert -size 4000x3000 gradient:yellow-navy "$work/pictures/big0.jpg" || fail "cannot make the pictures"
big=(big0.jpg)
for i in $(seq 1 11); do
  cp "$work/pictures/big0.jpg" "$work/pictures/big$i.jpg"
  big+=("big$i.jpg")
done
click "$main" $pictures_tab
add_pictures "$work/pictures" "${big[@]}"
click "$main" $pdf_tab
rm -f "$work/out/twice.pdf"
click "$main" $start_button
create_up() { create=$(windows "Create") && [ -n "$create" ]; }
for ((i = 0; i < 500; i++)); do create_up && break; sleep 0.02; done
[ -n "$create" ] || fail "no Create window: the run did not start"
close_box "$main"
question=$(dialog_on_top "Save Dialog") || exit 1
shot 17-closed-during-a-run
poll 50 gone "$create" || fail "the Create window stayed"
[ "$(save_as_count)" = 0 ] || fail "the run went on to its Save As"
click "$question" 105 79  # Yes: the project's Save As follows the stopped run
save=$(dialog_on_top "Save As") || exit 1
type_text "$work/out/project"
xdotool key Return
question=$(dialog_on_top "Save As" "$save") || exit 1  # project.tt2 is there already
xdotool key alt+y  # Yes
poll 100 ended || fail "the program did not end"
[ ! -e "$work/out/twice.pdf" ] || fail "the stopped run wrote a PDF"
[ "$(grep -c "\.jpg" "$work/out/project._tn")" = 14 ] || fail "the project was not replaced by the one of 14 pictures"

step="New Folder twice: each time an empty name with the focus"
"$web_project_tool" "$work/out/project.tt2" || fail "cannot make the web gallery project"
start_mosaikum eng
open_main_window
choose_load() {
  local attempt
  for ((attempt = 0; attempt < 3; attempt++)); do
    click "$main" 18 9
    sleep 0.3
    xdotool key Down Down Return
    open=$(new_window "Open") && return 0
    xdotool key Escape
  done
  return 1
}
choose_load || fail "File > Load brought no open dialog"
type_text "$work/out/project.tt2"
xdotool key Return
poll 50 gone "$open" || fail "the open dialog stayed"
click "$main" $pdf_tab
click "$main" $start_button  # a web gallery: the folder picker first
picker=$(dialog_on_top "Select Directory / Zielorder auswählen..") || exit 1
new_folder() {  # $1: the name typed
  click "$picker" 105 367
  local dialog
  dialog=$(dialog_on_top "New Folder") || exit 1
  type_text "$1"
  xdotool key Return
  poll 50 gone "$dialog" || fail "Return did not close the New Folder dialog"
}
new_folder erster
[ -d "$prog/erster" ] || fail "no folder erster: $(ls "$prog")"
new_folder zweiter
shot 18-second-new-folder
[ -d "$prog/erster/zweiter" ] || fail "no folder zweiter in erster: $(find "$prog/erster")"
[ ! -e "$prog/erster/erster" ] || fail "the second New Folder reused the first name"
click "$picker" 105 367
dialog=$(dialog_on_top "New Folder") || exit 1
type_text "dritter"
xdotool key Escape
poll 50 gone "$dialog" || fail "Escape did not close the New Folder dialog"
[ ! -e "$prog/erster/zweiter/dritter" ] || fail "Escape made the folder"
close_box "$picker"
poll 50 gone "$picker" || fail "the folder picker stayed"
poll 50 active_is "$main" || fail "the main window is not active after the folder picker's close box"
click "$main" $start_button
picker=$(dialog_on_top "Select Directory / Zielorder auswählen..") || exit 1
xdotool key Escape
poll 50 gone "$picker" || fail "Escape did not close the folder picker"
poll 50 active_is "$main" || fail "the main window is not active after Escape in the folder picker"
choose_exit || fail "File > Exit brought no save question"
question=$(dialog_on_top "Save Dialog") || exit 1
click "$question" 215 79  # No
poll 100 ended || fail "the program did not end"
# ---- end of the gallery builder's windows, Start and files ----

# ---- The builder's dialogs take typing every time ----
# A dialog opened again has the keyboard in its first field; Escape puts
# back what it held; a loaded project's limits are the PDF page's; File >
# Load replaces the name it offers with the one typed; Return after New
# Folder confirms the folder picker.

command -v pdfimages >/dev/null || fail "pdfimages is not installed (scripts/install-deps.sh installs it)"
choose_save() {
  local attempt
  for ((attempt = 0; attempt < 3; attempt++)); do
    click "$main" 18 9
    sleep 0.3
    xdotool key Down Return
    save=$(new_window "Save As") && return 0
    xdotool key Escape
  done
  return 1
}
limits_title="Internet / Browser optimizes & Image Kompression"

step="Dialogs: the limits dialog opened again takes typing, Escape puts back"
start_mosaikum eng
open_main_window
add_pictures "$work/pictures" rose.jpg wizard.jpg
click "$main" $pdf_tab
click "$main" $settings_link
limits=$(dialog_on_top "$limits_title") || exit 1
click "$limits" 365 274  # OK, which takes the keyboard
poll 50 gone "$limits" || fail "OK did not close the limits dialog"
click "$main" $settings_link
limits=$(dialog_on_top "$limits_title") || exit 1
xdotool key ctrl+a
type_text 100
xdotool key Tab  # to the width, past no arrow
type_text 120
xdotool key Tab
type_text 300
shot 40-limits-typed-on-second-opening
xdotool key Return
poll 50 gone "$limits" || fail "Return did not press the limits dialog's OK"
click "$main" $settings_link
limits=$(dialog_on_top "$limits_title") || exit 1
xdotool key ctrl+a
type_text 999
xdotool key Escape
poll 50 gone "$limits" || fail "Escape did not close the limits dialog"
choose_save || fail "File > Save brought no Save As"
dialog_on_top "Save As" >/dev/null || exit 1
type_text "$work/out/dialogs"
xdotool key Return
poll 50 test -s "$work/out/dialogs.tt2" || fail "the project was not saved"
grep -aq '\$100\$120\$300\$' "$work/out/dialogs.tt2" ||
  fail "the project does not hold the limits typed and confirmed: $(grep -ao 'DATA:[^ ]*' "$work/out/dialogs.tt2")"
choose_exit || fail "File > Exit brought no save question"
question=$(dialog_on_top "Save Dialog") || exit 1
click "$question" 215 79  # No
poll 100 ended || fail "the program did not end"

step="Dialogs: a project loaded in PDF mode builds with its own limits"
start_mosaikum eng
open_main_window  # the PDF page shows the limits the builder starts with
choose_load || fail "File > Load brought no open dialog"
type_text "$work/out/dialogs.tt2"
xdotool key Return
poll 50 gone "$open" || fail "the open dialog stayed"
click "$main" $pdf_tab
shot 41-loaded-limits-on-the-pdf-page
click "$main" $start_button
save=$(dialog_on_top "Save As") || exit 1
pdf_saved_as "$work/out/limits.pdf"
pdfimages -list "$work/out/limits.pdf" | awk '$3 == "image" {n++; if ($4 > 120 || $5 > 100) big = big " " $4 "x" $5}
  END {exit !(n == 2 && big == "")}' ||
  fail "the PDF's pictures are not within the loaded limits 120x100: $(pdfimages -list "$work/out/limits.pdf")"

step="Dialogs: File > Load replaces the name it offers with the one typed"
for part in tt2 _tn _tk; do cp "$work/out/dialogs.$part" "$work/out/web.$part" 2>/dev/null; done
"$web_project_tool" "$work/out/web.tt2" || fail "cannot make the web gallery project"
choose_load || fail "File > Load brought no open dialog"
shot 42-load-offers-the-last-name
type_text "$work/out/web.tt2"
xdotool key Return
poll 50 gone "$open" || fail "the open dialog stayed: the typed name did not replace the offered one"

step="Dialogs: Return after New Folder confirms the folder picker"
click "$main" $start_button  # a web gallery: the folder picker first
picker=$(dialog_on_top "Select Directory / Zielorder auswählen..") || exit 1
new_folder neu
poll 50 active_is "$picker" || fail "the folder picker is not active after New Folder"
shot 43-picker-after-new-folder
xdotool key Return
poll 50 gone "$picker" || fail "Return after New Folder did not confirm the folder picker"
[ -z "$(windows "New Folder")" ] || fail "Return after New Folder opened New Folder again"
ready=$(dialog_on_top "Yes!") || exit 1
shot 44-web-gallery-in-the-new-folder
xdotool key Escape
poll 50 gone "$ready" || fail "Escape did not close the gallery's notice"
[ -n "$(ls "$prog/neu")" ] || fail "no web gallery in the new folder"
choose_exit || fail "File > Exit brought no save question"
question=$(dialog_on_top "Save Dialog") || exit 1
click "$question" 215 79  # No
poll 100 ended || fail "the program did not end"
# ---- end of the builder's dialogs take typing every time ----

# ---- The keyboard where the user is ----
# Whatever window closes, the one the user was in before it is active again;
# Escape closes a dialog without its action, Enter presses its confirming
# button; the start screen brings the main window back and asks before a
# picture list would be lost.

# back_to <window> <what closed>: the window is active again.
back_to() { poll 50 active_is "$1" || fail "\"$(xdotool getwindowname "$1")\" is not active after $2 (active: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\")"; }
open_limits() {
  click "$main" $settings_link
  limits=$(dialog_on_top "Internet / Browser optimizes & Image Kompression") || exit 1
}

step="Keys: the limits dialog"
start_mosaikum eng
open_main_window
add_pictures "$work/pictures" rose.jpg wizard.jpg
click "$main" $pdf_tab
open_limits
xdotool key Escape
poll 50 gone "$limits" || fail "Escape did not close the limits dialog"
back_to "$main" "Escape in the limits dialog"
open_limits
xdotool key Return
poll 50 gone "$limits" || fail "Return did not press the limits dialog's OK"
back_to "$main" "Return in the limits dialog"
open_limits
click "$limits" 365 274  # OK
poll 50 gone "$limits" || fail "OK did not close the limits dialog"
back_to "$main" "the limits dialog's OK"

step="Keys: the picture editor"
click "$main" $pictures_tab
click "$main" $second_entry
choose_rotation
editor=$(dialog_on_top "Edit Picture / Bild bearbeiten..") || exit 1
xdotool key Escape
poll 50 gone "$editor" || fail "Escape did not close the picture editor"
back_to "$main" "Escape in the picture editor"
choose_rotation
editor=$(dialog_on_top "Edit Picture / Bild bearbeiten..") || exit 1
click "$editor" 48 268  # Ok!
poll 50 gone "$editor" || fail "Ok! did not close the picture editor"
back_to "$main" "the picture editor's Ok!"
choose_rotation
editor=$(dialog_on_top "Edit Picture / Bild bearbeiten..") || exit 1
close_box "$editor"
poll 50 gone "$editor" || fail "the picture editor's close box did not close it"
back_to "$main" "the picture editor's close box"
choose_rotation
editor=$(dialog_on_top "Edit Picture / Bild bearbeiten..") || exit 1
xdotool key Return  # Ok!, not the turn button first in the window
poll 50 gone "$editor" || fail "Return did not press the picture editor's Ok!"
back_to "$main" "Return in the picture editor"

step="Keys: the PDF's end notice"
click "$main" $pdf_tab
click "$main" $start_button
save=$(dialog_on_top "Save As") || exit 1
type_text "$work/out/keys.pdf"
xdotool key Return
notice=$(dialog_on_top "Mosaikum" "$start_screen") || exit 1
shot 24-pdf-notice-for-escape
xdotool key Escape
poll 50 gone "$notice" || fail "Escape did not close the PDF's end notice"
back_to "$main" "Escape in the PDF's end notice"

step="Keys: Escape in the save question goes on as if nothing was asked"
choose_exit || fail "File > Exit brought no save question"
question=$(dialog_on_top "Save Dialog") || exit 1
xdotool key Escape
poll 50 gone "$question" || fail "Escape did not close the save question"
sleep 0.5
ended && fail "the program ended after Escape in the save question"
xwininfo -id "$main" | grep -q IsViewable || fail "the main window went after Escape in the save question"
back_to "$main" "Escape in the save question"

step="Keys: the mail sender beside the builder"
"$mail/mailorix" 1 >>"$out/mailorix.log" 2>&1 &
mailorix_pid=$!
pids+=($mailorix_pid)
mailer=$(new_window "TESSERA THUMBNAILS Gallery-Mailer") || fail "no mail sender window"
# Side by side, so each can be clicked whichever stays on top.
xdotool windowmove --sync "$main" 0 0 windowmove --sync "$mailer" 700 600
click "$main" $a_bare_spot
back_to "$main" "a click on it"
open_limits
close_box "$limits"
poll 50 gone "$limits" || fail "the limits dialog's close box did not close it"
back_to "$main" "the limits dialog's close box with the mail sender open"
shot 25-beside-the-mail-sender
click "$mailer" 200 240
poll 50 active_is "$mailer" || fail "a click on the mail sender did not activate it"
click "$mailer" 344 176  # Close
poll 100 mailer_ended || fail "the mail sender did not end"
back_to "$main" "the mail sender closed"

step="Back To Assistant leaves the start screen active"
click "$main" 270 9  # Back To Assistant
poll 50 gone "$main" || fail "Back To Assistant left the main window"
back_to "$start_screen" "Back To Assistant"
click "$start_screen" 100 174  # one click on the "Mosaikum" button
# Shown again after its staying on top changed (the mail sender beside it),
# the window is a new one to the display.
main=$(new_window "$main_title") || fail "no main window after one click on the start screen's \"Mosaikum\" button"
back_to "$main" "one click on the start screen's \"Mosaikum\" button"

step="The \"Mosaikum\" button brings a minimised main window back"
before_minimised=$(frame_geometry "$main")
xdotool windowminimize "$main"
poll 50 gone "$main" || fail "the main window was not minimised"
click "$start_screen" 100 174
poll 50 eval 'xwininfo -id "$main" | grep -q IsViewable' || fail "the main window stays minimised"
back_to "$main" "the \"Mosaikum\" button"
# The window manager grows the frame back from the icon.
poll 50 eval '[ "$(frame_geometry "$main")" = "$before_minimised" ]' ||
  fail "the main window came back at $(frame_geometry "$main"), not at $before_minimised"
shot 26-main-window-restored

step="Exit on the start screen asks before the pictures are lost"
click "$main" 270 9  # Back To Assistant
back_to "$start_screen" "Back To Assistant"
click "$start_screen" 520 174  # Exit
question=$(dialog_on_top "Save Dialog") || exit 1
shot 27-exit-asks
xdotool key Escape
poll 50 gone "$question" || fail "Escape did not close the save question"
sleep 0.5
ended && fail "the program ended after Escape in the save question"
back_to "$start_screen" "Escape in the save question"
click "$start_screen" 520 174  # Exit
question=$(dialog_on_top "Save Dialog") || exit 1
xdotool key Return  # Yes
save=$(dialog_on_top "Save As") || exit 1
type_text "$work/out/kept"
xdotool key Return
poll 100 ended || fail "the program did not end"
[ "$(grep -c "\.jpg" "$work/out/kept._tn")" = 2 ] || fail "the picture list was not saved"
grep -q "LANG=eng" "$prog/settings.dat" || fail "settings.dat not written"

step="Keys: the account editor and Send"
"$mail/mailorix" 1 >>"$out/mailorix.log" 2>&1 &
mailorix_pid=$!
pids+=($mailorix_pid)
mailer=$(new_window "TESSERA THUMBNAILS Gallery-Mailer") || fail "no mail sender window"
open_account_editor() {
  click "$mailer" 30 9  # Accounts
  sleep 0.3
  xdotool key Down Return  # New
  editor=$(dialog_on_top "Edit / New Accounts") || exit 1
}
open_account_editor
xdotool key Escape
poll 50 gone "$editor" || fail "Escape did not close the account editor"
back_to "$mailer" "Escape in the account editor"
open_account_editor
type_text "Third"
xdotool key Tab
type_text "127.0.0.1"
click "$editor" 300 230  # eMail-Adress
type_text "anna@x.test"
xdotool key Return  # Save settings
box=$(dialog_on_top "Mailorix") || exit 1  # "Account be added"
gone "$editor" || fail "Return did not save the account"
xdotool key Return
poll 50 gone "$box" || fail "the message stayed"
back_to "$mailer" "the account editor"
click "$mailer" 272 42  # the account box
xdotool key Down
click "$mailer" 272 106  # To
type_text "ben@example.test"
click "$mailer" 272 138  # BCC
sleep 1.5  # Send is enabled by the window's timer; Tab would pass a disabled one
xdotool key Tab Return  # to Send, and press it
control=$(new_window "Control") || fail "Return on the focused Send sent nothing"
shot 28-sent-by-return
click "$mailer" 344 176  # Close
poll 100 mailer_ended || fail "the mail sender did not end"
# ---- end of the keyboard where the user is ----

# ---- A window the user switches to stays active ----
# Alt-Tab at a person's pace and a click on a title bar give the keyboard
# to the window picked, and it keeps it; the mail sender's protocol window
# covers none of its menus; a sender closed or crashed just after Start
# leaves the keyboard with the builder's main window.

# stays_active <window> <how it was picked>: it has the keyboard, and still
# has it 2 s later.
stays_active() {
  local i name
  name=$(xdotool getwindowname "$1")
  poll 50 active_is "$1" || fail "$2 did not activate \"$name\" (active: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\")"
  for ((i = 1; i <= 20; i++)); do
    sleep 0.1
    active_is "$1" ||
      fail "\"$name\" lost the keyboard ${i}00 ms after $2 (active: \"$(xdotool getactivewindow getwindowname 2>/dev/null)\")"
  done
}
# Alt-Tab as a person presses it, Alt held 400 ms.
alt_tab() {
  xdotool keydown alt
  sleep 0.15
  xdotool key Tab
  sleep 0.25
  xdotool keyup alt
}
# A click on the title bar, two thirds of the way along.
title_bar_click() {
  local x y w top
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4} /Width/{print "w="$2}')"
  read -r _ _ top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  xdotool mousemove --sync $((x + 2 * w / 3)) $((y - top / 2)) click 1
}

step="Switching: the picture editor and the main window"
start_mosaikum eng
open_main_window
add_pictures "$work/pictures" rose.jpg wizard.jpg
click "$main" $second_entry
choose_rotation
editor=$(dialog_on_top "Edit Picture / Bild bearbeiten..") || exit 1
alt_tab
stays_active "$main" "Alt-Tab from the picture editor"
alt_tab
stays_active "$editor" "Alt-Tab from the main window"
title_bar_click "$main"
stays_active "$main" "a click on the main window's title bar"
shot 29-switched-to-the-main-window
title_bar_click "$editor"
stays_active "$editor" "a click on the picture editor's title bar"
xdotool key Escape
poll 50 gone "$editor" || fail "Escape did not close the picture editor"
back_to "$main" "Escape in the picture editor"

step="Switching: the main window and the start screen"
alt_tab
stays_active "$start_screen" "Alt-Tab from the main window"
alt_tab
stays_active "$main" "Alt-Tab from the start screen"
xdotool windowmove --sync "$main" 0 0  # off the start screen's title bar
title_bar_click "$start_screen"
stays_active "$start_screen" "a click on the start screen's title bar"
shot 30-switched-to-the-start-screen
title_bar_click "$main"
stays_active "$main" "a click on the main window's title bar"

step="Switching: the mail sender and its protocol window, which covers no menu"
xdotool windowmove --sync "$main" 600 500  # clear of the sender
"$mail/mailorix" 1 >>"$out/mailorix.log" 2>&1 &
mailorix_pid=$!
pids+=($mailorix_pid)
mailer=$(new_window "$mailer_title") || fail "no mail sender window"
# Near the corner where the protocol window once opened; a window just
# mapped may be placed by the window manager after the first move.
near_the_corner() { xdotool windowmove --sync "$mailer" 120 90 && (($(frame_geometry "$mailer" | cut -d' ' -f1) <= 130)); }
poll 50 near_the_corner || fail "the sender's window did not move: $(frame_geometry "$mailer")"
click "$mailer" 272 42  # the account box
xdotool key Down
click "$mailer" 272 106  # To
type_text "ben@example.test"
sleep 1.5  # Send is enabled by the window's timer
click "$mailer" 200 176  # Send
control=$(new_window "Control") || fail "Send showed no protocol window"
frame_on_screen "$control"
# The menu bar: the top 20 pixels of the sender's client area.
read -r mx my mw _ < <(xwininfo -id "$mailer" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width/{w=$2} END{print x, y, w}')
read -r cx cy cw ch < <(frame_geometry "$control")
((cx >= mx + mw || cx + cw <= mx || cy >= my + 20 || cy + ch <= my)) ||
  fail "the protocol window ($cx $cy $cw $ch) covers the sender's menu bar ($mx $my $mw 20)"
shot 31-protocol-window-beside-the-sender
title_bar_click "$control"
stays_active "$control" "a click on the protocol window's title bar"
alt_tab
stays_active "$mailer" "Alt-Tab from the protocol window"
title_bar_click "$control"
stays_active "$control" "a click on the protocol window's title bar"
title_bar_click "$mailer"
stays_active "$mailer" "a click on the sender's title bar"
click "$mailer" 344 176  # Close
poll 100 mailer_ended || fail "the mail sender did not end"
back_to "$main" "the mail sender closed"

step="A sender closed within 5 s of Start leaves the main window active"
click "$main" 270 9  # Back To Assistant
back_to "$start_screen" "Back To Assistant"
click "$start_screen" 240 174  # the e-mail button
# Shown again after its staying on top changed, the window is a new one to
# the display.
main=$(new_window "$main_title") || fail "no main window after the e-mail button"
back_to "$main" "the e-mail button"
click "$main" 350 30  # the tab "Create E-Mail Gallery"
sleep 0.3
click "$main" $start_button
mailer=$(sender_started "$mailer_title") || exit 1
note_sender "$mailer"
click "$mailer" 344 176  # Close
poll 100 mailer_ended || fail "the mail sender did not end"
stays_active "$main" "the sender's Close"
poll 50 stays_on_top "$main" || fail "the main window does not stay on top again once the sender ended"

step="A sender that crashes within 5 s of Start leaves the main window active"
click "$main" $start_button
mailer=$(sender_started "$mailer_title") || exit 1
note_sender "$mailer"
kill -SEGV "$mailorix_pid"
poll 100 mailer_ended || fail "the mail sender did not end"
stays_active "$main" "the sender's crash"
shot 32-main-window-after-the-sender-crashed
kill -TERM "$mosaikum_pid"
poll 50 ended || fail "the gallery builder did not end"
# ---- end of a window the user switches to stays active ----

echo "passed"
