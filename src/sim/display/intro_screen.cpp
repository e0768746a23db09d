/*
 * Paints a fixed title and help picture from constant tables and, in ShowIntroScreen, holds it
 * until a key arrives. The helpers paint back to front, so later shapes cover earlier ones, and
 * they hand colour and fill style on through the graphics device's state. DrawIntroScreen must
 * therefore run them in its given order; it chooses no page and clears nothing itself.
 */
#include "sim/display/intro_screen.h"

#include "sim/control/key_input.h"
#include "sim/display/device/graphics.h"

namespace {

struct Text {
  int x, y;
  const char* text;
};

// Each leading space moves the visible text 8 pixels right: the last line starts at 110 + 4 * 8 =
// 142.
constexpr Text kTitle[] = {
    {110, 26, " VORDO'S AND KELPA'S"},
    {106, 46, "     SUPERGLORIUS"},
    {110, 66, "    RC-SIMULATOR!"},
};

constexpr Text kHelp[] = {
    {112, 100, "Virtual reality!"},    {112, 115, "Flying on ice on a"},
    {112, 125, "cloudy day!"},         {112, 140, "Realistic flight"},
    {112, 150, "characteristics!"},    {112, 165, "Simple, yet powerful"},
    {112, 175, "aircraft design!"},    {112, 190, "Automatic crash"},
    {112, 200, "detection!"},          {112, 215, "Embedded on-screen"},
    {112, 225, "control panel!"},      {112, 250, "'4','6' = aileron"},
    {112, 260, "'8','2' = elevator"},  {112, 270, "'a','z' = throttle"},
    {112, 280, "'s','x' = fast -\"-"}, {112, 290, "'5'     = center"},
    {112, 300, "'+','-' = zoom"},      {112, 310, "'i'     = reset"},
    {112, 320, "'q'     = quit"},
};

struct Box {
  int left, top, right, bottom;
};

constexpr Box kMarkers[] = {
    {328, 263, 332, 266}, {348, 245, 352, 248}, {366, 232, 370, 235}, {382, 222, 386, 225},
    {454, 238, 458, 241}, {450, 228, 454, 231}, {446, 219, 450, 222}, {442, 212, 446, 215},
};

// The airplane of the small scene, numbered like the model's points.
constexpr ScreenPoint kAirplane[] = {
    {380, 70},  {360, 81},  {450, 177}, {475, 162}, {440, 161}, {400, 171}, {480, 153},
    {485, 168}, {418, 189}, {300, 111}, {460, 81},  {475, 105}, {323, 144},
};

void DrawTexts(const Text* texts, int count) {
  for (int k = 0; k < count; ++k) outtextxy(texts[k].x, texts[k].y, texts[k].text);
}

void DrawPanelsAndTitle() {
  setfillstyle(SOLID_FILL, DARKGRAY);
  bar(100, 0, 284, 350);
  setfillstyle(SOLID_FILL, LIGHTGRAY);
  bar(284, 0, 540, 350);
  setcolor(WHITE);
  rectangle(100, 0, 540, 349);
  setcolor(RED);
  setfillstyle(SOLID_FILL, RED);
  fillellipse(192, 48, 50, 36);
  setcolor(WHITE);
  DrawTexts(kTitle, sizeof kTitle / sizeof kTitle[0]);
  setcolor(LIGHTGRAY);
  DrawTexts(kHelp, sizeof kHelp / sizeof kHelp[0]);
}

void DrawCreditAndFlag() {
  setcolor(DARKGRAY);
  outtextxy(410, 290, "  Yet another");
  outtextxy(410, 300, "quality product");
  setfillstyle(SOLID_FILL, WHITE);
  // The blue bars cross over this white one; rows 319 to 327 leave nine white rows above and nine
  // below.
  bar(420, 310, 520, 336);
  setfillstyle(SOLID_FILL, BLUE);
  bar(450, 310, 466, 336);
  bar(420, 319, 520, 327);
  outtextxy(414, 338, " from Finland");
  setcolor(BLACK);
  rectangle(420, 310, 520, 336);
}

void DrawSmallScene() {
  setcolor(DARKGRAY);
  line(284, 220, 539, 180);
  setcolor(BLUE);
  // bar paints with the fill style, so the markers take the blue left by DrawCreditAndFlag; the
  // setcolor above serves the polygon outlines below.
  for (const Box& b : kMarkers) bar(b.left, b.top, b.right, b.bottom);
  setfillstyle(SOLID_FILL, RED);
  fillpoly(3, &kAirplane[0]);
  setfillstyle(SOLID_FILL, WHITE);
  fillpoly(4, &kAirplane[5]);
  fillpoly(4, &kAirplane[9]);
  setfillstyle(SOLID_FILL, RED);
  // Drawn last so that it covers the surfaces before it; its first corner, point 2, is also the
  // first triangle's last.
  fillpoly(3, &kAirplane[2]);
}

}  // namespace

void DrawIntroScreen() {
  DrawPanelsAndTitle();
  DrawCreditAndFlag();
  DrawSmallScene();
}

bool ShowIntroScreen() {
  // Built on page 0 while page 1 is shown, so it appears whole.
  setactivepage(0);
  setvisualpage(1);
  setbkcolor(BLACK);
  cleardevice();
  DrawIntroScreen();
  setvisualpage(0);
  // Any key; it has no other effect.
  if (getch() < 0) return false;
  // Page 0 is both active and shown by now, so this clear takes the picture off the display.
  setbkcolor(LIGHTGRAY);
  cleardevice();
  return true;
}
