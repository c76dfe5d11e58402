#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "platform/String.h"
#include "platform/TStringList.h"

// Text positions are 1-based byte positions, except FindText, which answers a 0-based
// index or -1. Numbers are read and written with "." as decimal point, whatever the locale.

// ---- Files and paths (both "/" and "\" separate folders) ----
bool IsDirectory(const String& path);
String PathDir(const String& path);   // folder without the final separator; a root keeps it
String PathName(const String& path);  // name with extension
String PathExt(const String& path);   // extension with its point, or empty
String PathBase(const String& path);  // name without folder and extension
void SplitPath(const String& path, String& drive, String& folder, String& base, String& ext);
String JoinPath(const String& folder, const String& name);  // folder + separator + name
String ExeFolder();  // folder of the running program, ending in a separator
// First name base_<suffix>NN<ext> (NN = 01, 02, ..., 100, ...) that is free beside path.
String UniqueFileName(const String& path, const String& suffix);
// Opens the file for reading; answers whether it opened.
bool OpenTextFile(std::FILE*& file, const String& path);
// Size in bytes; -1 when the file cannot be opened or is no regular file.
std::int64_t FileSizeOf(const String& path);
// Appends the file's lines to dest when the file exists; answers whether it exists.
bool LoadTextFile(TStringList& dest, const String& path);

// ---- Text ----
int FindText(std::string_view text, std::string_view pattern);
String ReplaceFirst(std::string_view text, std::string_view from, std::string_view to);
String ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
String RemoveBlanks(std::string_view text);  // spaces, ideographic spaces (UTF-8), tabs
String MidText(std::string_view text, int start, int count);
String RemoveDelimited(std::string_view text, std::string_view open, std::string_view close);
String UpperCase(std::string_view text);  // ASCII letters only; other bytes stay

// ---- Numbers ----
double TextToNumber(std::string_view text, int start);
double NumberAfter(std::string_view text, std::string_view prefix);
String FormatInt(int value, int digits);
String FormatReal(double value, int decimals);
// value with at most four decimals and no trailing zeros, for messages: 4, 0.5, 10.0001.
String ShortNumber(double value);
// FormatReal appended to out, without temporary strings, for the hot output paths.
void AppendReal(String& out, double value, int decimals);
// value in units of ten to the power -decimals, rounded as FormatReal rounds; false when the
// value is not finite or too large for exact whole units.
bool RoundToUnits(double value, int decimals, std::int64_t& units);
// units of ten to the power -decimals printed as FormatReal prints them.
void AppendUnits(String& out, std::int64_t units, int decimals);

// ---- Messages ----
void ShowMessageText(const String& text);  // caption "Message"

// ---- Math half ----
class kPoint {
  public:
    kPoint(double x, double y) : x(x), y(y) {}
    kPoint(const kPoint& other) = default;
    virtual ~kPoint() = default;

    bool operator==(const kPoint& other) const { return x == other.x && y == other.y; }
    kPoint& operator=(const kPoint& src);
    void Set(double newX, double newY) {
        x = newX;
        y = newY;
    }

    double x;
    double y;
};

double MaxOf(double a, double b);
int MaxOf(int a, int b);
double MinOf(double a, double b);
int MinOf(int a, int b);
double ToDegree(double rad);
double ToRadian(double deg);
void SwapValues(double& a, double& b);
bool IsZero(double x, int digits);
bool IsEqual(double a, double b);
double AngleOf(double x1, double y1, double x2, double y2);
double AngleOf(kPoint from, kPoint to);
double Hypot(double a, double b);
double Hypot(double a, double b, double c);
double Distance(double x1, double y1, double x2, double y2);
double Distance(double x1, double y1, double z1, double x2, double y2, double z2);
