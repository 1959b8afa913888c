// The adapter's handle holders: what a holder took is given back to the
// system when the holder goes out of scope (the handle is no longer an
// object of its kind), handed-on handles survive, and a memory context puts
// its own objects back so that what was selected into it can be deleted.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/win/native/GdiHolders.h"

namespace {

using namespace s::gui::win::native;

struct GdiCase {
    std::string name;
    // Makes a holder in a scope of its own and returns the handle it held.
    std::function<HGDIOBJ()> heldInScope;
    DWORD kind;
};

TEST(GdiHolders, EachKindDeletesItsObjectOnScopeExit)
{
    WindowDc screen(nullptr);
    ASSERT_TRUE(screen);
    const std::vector<GdiCase> cases = {
        {"bitmap",
         [&] {
             const OwnedBitmap held(CreateCompatibleBitmap(screen.get(), 4, 4));
             EXPECT_EQ(GetObjectType(held.get()), static_cast<DWORD>(OBJ_BITMAP));
             return static_cast<HGDIOBJ>(held.get());
         },
         OBJ_BITMAP},
        {"brush",
         [] {
             const OwnedBrush held(CreateSolidBrush(RGB(1, 2, 3)));
             EXPECT_EQ(GetObjectType(held.get()), static_cast<DWORD>(OBJ_BRUSH));
             return static_cast<HGDIOBJ>(held.get());
         },
         OBJ_BRUSH},
        {"font",
         [] {
             LOGFONTW face{};
             face.lfHeight = -12;
             const OwnedFont held(CreateFontIndirectW(&face));
             EXPECT_EQ(GetObjectType(held.get()), static_cast<DWORD>(OBJ_FONT));
             return static_cast<HGDIOBJ>(held.get());
         },
         OBJ_FONT},
        {"region",
         [] {
             const OwnedRegion held(CreateRectRgn(0, 0, 5, 5));
             EXPECT_EQ(GetObjectType(held.get()), static_cast<DWORD>(OBJ_REGION));
             return static_cast<HGDIOBJ>(held.get());
         },
         OBJ_REGION},
        {"memory context",
         [&] {
             const MemoryDc held(screen.get());
             EXPECT_EQ(GetObjectType(held.get()), static_cast<DWORD>(OBJ_MEMDC));
             return static_cast<HGDIOBJ>(held.get());
         },
         OBJ_MEMDC},
    };
    for (const GdiCase& each : cases) {
        SCOPED_TRACE(each.name);
        const HGDIOBJ handle = each.heldInScope();
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(GetObjectType(handle), 0u);
    }
}

TEST(GdiHolders, ReleasedHandlesOutliveTheirHolder)
{
    HRGN handedOn = nullptr;
    {
        OwnedRegion held(CreateRectRgn(0, 0, 5, 5));
        handedOn = held.release();
        EXPECT_FALSE(held);
    }
    EXPECT_EQ(GetObjectType(handedOn), static_cast<DWORD>(OBJ_REGION));
    EXPECT_TRUE(DeleteObject(handedOn));

    // A move leaves one owner: the object goes with the last holder only.
    OwnedBrush target;
    HBRUSH brush = nullptr;
    {
        OwnedBrush first(CreateSolidBrush(RGB(4, 5, 6)));
        brush = first.get();
        target = std::move(first);
    }
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    target.reset();
    EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST(GdiHolders, MemoryDcSelectsOnlyWhatExistsAndLeavesItsObjectsToTheirHolders)
{
    WindowDc screen(nullptr);
    ASSERT_TRUE(screen);
    HBITMAP kept = nullptr;
    {
        const OwnedBitmap bitmap(CreateCompatibleBitmap(screen.get(), 8, 8));
        const OwnedRegion region(CreateRectRgn(0, 0, 2, 2));
        ASSERT_TRUE(bitmap);
        kept = bitmap.get();
        HDC context = nullptr;
        {
            MemoryDc memory(screen.get());
            ASSERT_TRUE(memory);
            context = memory.get();
            EXPECT_TRUE(memory.select(bitmap.get()));
            EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_BITMAP), bitmap.get());
            // A failed create is never selected: the context keeps what it has.
            EXPECT_FALSE(memory.select(nullptr));
            // A region is a clip, not an object the context holds and gives back.
            EXPECT_FALSE(memory.select(region.get()));
            EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_BITMAP), bitmap.get());
        }
        EXPECT_EQ(GetObjectType(context), 0u);
        EXPECT_EQ(GetObjectType(kept), static_cast<DWORD>(OBJ_BITMAP));
    }
    EXPECT_EQ(GetObjectType(kept), 0u);
}

TEST(GdiHolders, SelectionRestoresThePreviousObjectAndIgnoresAFailedOne)
{
    WindowDc screen(nullptr);
    ASSERT_TRUE(screen);
    MemoryDc memory(screen.get());
    ASSERT_TRUE(memory);
    const HGDIOBJ original = GetCurrentObject(memory.get(), OBJ_BRUSH);
    const OwnedBrush brush(CreateSolidBrush(RGB(7, 8, 9)));
    {
        const Selection selection(memory.get(), brush.get());
        EXPECT_TRUE(selection.selected());
        EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_BRUSH), brush.get());
    }
    EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_BRUSH), original);
    {
        const Selection nothing(memory.get(), nullptr);
        EXPECT_FALSE(nothing.selected());
    }
    EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_BRUSH), original);
}

TEST(GdiHolders, OwnedHandleClosesOnScopeExitAndTakesBothFailureValuesAsNone)
{
    HANDLE event = nullptr;
    {
        const OwnedHandle held(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        ASSERT_TRUE(held);
        event = held.get();
        DWORD flags = 0;
        EXPECT_TRUE(GetHandleInformation(event, &flags));
    }
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(event, &flags));

    EXPECT_FALSE(OwnedHandle(nullptr));
    EXPECT_FALSE(OwnedHandle(INVALID_HANDLE_VALUE));
}

// close() reports what the system said, once: a file's last writes can fail
// there. A search is ended by FindClose, which refuses anything else, so its
// answer shows the holder used the right call.
TEST(GdiHolders, CloseGivesTheHandleBackNowAndASearchEndsWithFindClose)
{
    OwnedHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    const HANDLE raw = event.get();
    EXPECT_TRUE(event.close());
    EXPECT_FALSE(event);
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(raw, &flags));
    EXPECT_TRUE(event.close());

    wchar_t folder[MAX_PATH] = {};
    ASSERT_NE(GetSystemDirectoryW(folder, MAX_PATH), 0u);
    WIN32_FIND_DATAW found{};
    s::platform::OwnedFindHandle search(FindFirstFileW((std::wstring(folder) + L"\\*").c_str(), &found));
    ASSERT_TRUE(search);
    EXPECT_TRUE(FindNextFileW(search.get(), &found));
    EXPECT_TRUE(search.close());
    EXPECT_FALSE(s::platform::OwnedFindHandle(
        FindFirstFileW((std::wstring(folder) + L"\\no such folder\\*").c_str(), &found)));
}

TEST(GdiHolders, OwnedMenuDestroysTheMenuWithItsAppendedSubmenus)
{
    HMENU parent = nullptr;
    HMENU child = nullptr;
    {
        const OwnedMenu menu(CreatePopupMenu());
        OwnedMenu submenu(CreatePopupMenu());
        ASSERT_TRUE(menu);
        ASSERT_TRUE(submenu);
        parent = menu.get();
        child = submenu.get();
        ASSERT_TRUE(AppendMenuW(menu.get(), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(child), L"Sub"));
        submenu.release();
    }
    EXPECT_FALSE(IsMenu(parent));
    EXPECT_FALSE(IsMenu(child));
}

}  // namespace
