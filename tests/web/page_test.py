#!/usr/bin/python3
"""The web page in a real browser: served from 127.0.0.1, played in Debian's headless Chromium.

The page loads and the home screen shows; a level is played to a win by clicks at the tiles' on-screen
places (the page's dump hook says where each tile is); the page is reloaded and the win is still there
(the data folder lives in IndexedDB); a second tab waits rather than opening the same store. Screenshots
of the home screen and a board at 1280 x 800 and 390 x 844 go to --screens.

    tests/web/page_test.py --page build-web [--screens docs/screens/web]
"""
import argparse
import itertools
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import DEADLINE, Browser, Server, find_chromium  # noqa: E402

SIZES = [(1280, 800), (390, 844)]
results = {"passed": 0, "failed": 0}


def check(condition, what):
    if condition:
        results["passed"] += 1
        print(f"ok: {what}")
    else:
        results["failed"] += 1
        print(f"FAILED: {what}")
    return condition


def dump(b):
    return b.evaluate("Module.tilestack.dump()")


def wait_dump(b, test, what, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        try:
            d = dump(b)
        except RuntimeError:   # the page between two loads
            d = None
        if d is not None and test(d):
            return d
        if time.monotonic() > end:
            d = d or {}
            keep = {k: d.get(k) for k in ("frame", "dialogs", "layout")}
            keep["board"] = {k: v for k, v in d.get("board", {}).items() if k != "tiles"}
            raise AssertionError(f"timed out waiting for {what}: {keep}; console: {b.console[-20:]}")
        time.sleep(0.05)


def open_page(b, url):
    b.navigate(url)
    b.wait_for("window.Module && Module.tilestack && Module.tilestack.frames > 0", "the first frame")
    return wait_dump(b, lambda d: (d.get("screens") or {}).get("home", {}).get("shown"), "the home screen")


def tap(b, path):
    """Taps a control by its path; the empty text, or why it could not."""
    return b.evaluate(f"Module.tilestack.tap({path!r})")


def tap_until(b, path, done, what):
    """Taps a control until `done(dump)` holds: a control may still be sliding in, or its screen not yet
    taking taps (the home screen while the reward's window closes)."""
    end = time.monotonic() + DEADLINE
    while True:
        tap(b, path)
        try:
            return wait_dump(b, done, what, deadline=0.5)
        except AssertionError:
            if time.monotonic() > end:
                raise


def has_dialog(path, shown=True):
    return lambda d: (path in d.get("dialogs", [])) == shown


def home_after_reward(b):
    """The first start of a day (a fresh browser profile's) brings the login reward over the home screen;
    it is taken."""
    wait_dump(b, has_dialog("Canvas/UITipDailyLogin"), "the day's login reward")
    if True:
        # Taken once its animation has marked the day, as a player's OK would be.
        wait_dump(b, lambda d: d["screens"]["login"]["marks"][0], "the day's reward marked")
        tap_until(b, "Canvas/UITipDailyLogin/Panel/OK", has_dialog("Canvas/UITipDailyLogin", False), "the reward closed")
    return wait_dump(b, lambda d: d.get("dialogs") == ["Canvas/UIHome"], "the home screen alone")


def skip_guide(b):
    """The first board of a profile brings the how-to-play guide in a desktop window; it is skipped."""
    d = wait_dump(b, has_dialog("Canvas/UIGuide"), "the guide over the first board")
    tap_until(b, "Canvas/UIGuide/Panel/Rules/Skip", has_dialog("Canvas/UIGuide", False), "the guide closed")
    return d


def open_first_level(b, first_board=True):
    """From the home screen to level 1 of the first mode, its layers in, the guide (which the first
    level opens in a desktop window) skipped."""
    tap_until(b, "Canvas/UIHome/Content/Play", has_dialog("Canvas/UIMenu"), "the mode menu")
    tap_until(b, "Canvas/UIMenu/Content/Pager/Strip/Page1/Mode1", has_dialog("Canvas/UILevel"), "the level select")
    tap_until(b, "Canvas/UILevel/Content/Pager/Strip/Page1/Level1",
              lambda d: d["board"].get("shown") and d["board"]["tiles"], "the board")
    if first_board:
        skip_guide(b)
    # In a landscape window the toolbar is up from the first frame of play; upright, it comes with the bars.
    return wait_dump(b, lambda d: d["board"]["settled"] and (d["board"]["toolbar"] or d["layout"] == "portrait"),
                     "a playable board")


def middle(tile):
    x, y, w, h = tile["rect"]
    # The rectangle takes in the tile's thickness and shadow, below and to the left: the face's middle
    # lies a little up and to the right of the rectangle's.
    return x + w * 0.55, y + h * 0.45


def place(tile):
    return (tile["layer"], tile["row"], tile["col"])


def play_to_win(b):
    """Clicks free tiles of equal faces, one after the other as a player would, until the board is won.
    Each click is followed by the state it must bring (the tile selected, the pair gone); a click that
    did not bring it is looked at again from the board's new state."""
    pairs = 0
    end = time.monotonic() + 10 * DEADLINE
    while time.monotonic() < end:
        d = wait_dump(b, lambda d: d["board"]["won"] or (d["board"]["settled"] and
                                                         not any(t["moving"] for t in d["board"]["tiles"])),
                      "the tiles at rest")
        board = d["board"]
        if board["won"]:
            return pairs
        tiles = board["tiles"]
        if not tiles:
            wait_dump(b, lambda d: d["board"]["won"], "the win after the last pair")
            continue
        free = [t for t in tiles if t["free"]]
        chosen = [t for t in tiles if t["selected"]]
        if chosen:
            first = chosen[0]
            partner = next((t for t in free if place(t) != place(first) and t["face"] == first["face"]), None)
            target = partner or first   # no partner: the selection is let go
            left = len(tiles)
            b.click(*middle(target))
            try:
                wait_dump(b, lambda d: d["board"]["won"] or len(d["board"]["tiles"]) < left or
                          not any(t["selected"] for t in d["board"]["tiles"]), "the pair taken", deadline=5)
                if partner and len(dump(b)["board"]["tiles"]) < left:
                    pairs += 1
            except AssertionError:
                pass
            continue
        pair = next(((p, q) for p, q in itertools.combinations(free, 2) if p["face"] == q["face"]), None)
        if pair is None:
            raise AssertionError(f"no free pair left after {pairs} pairs: {len(tiles)} tiles")
        b.click(*middle(pair[0]))
        try:
            wait_dump(b, lambda d: any(t["selected"] for t in d["board"]["tiles"]), "a tile selected", deadline=5)
        except AssertionError:
            pass
    raise AssertionError(f"the board was not won ({pairs} pairs taken)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--screens")
    args = parser.parse_args()
    if not find_chromium():
        print("skipped: Chromium is not installed (scripts/install-deps --web installs it)")
        return 0
    if not os.path.exists(os.path.join(args.page, "index.html")):
        print(f"{args.page}/index.html is missing: run make web first")
        return 1
    server = Server(args.page)
    browser = Browser(*SIZES[0])
    try:
        started = time.monotonic()
        url = server.url + "?seed=1"   # the same deals, so the same screenshots, at every run
        d = open_page(browser, url)
        check(d["layout"] == "landscape", f"the home screen in a landscape window ({time.monotonic() - started:.1f} s)")
        # Headless Chromium lets a page sound without a click, so this sees the sound open and running,
        # not the browsers' rule (which SDL meets by resuming its audio at the first click or key).
        sound = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
        home_after_reward(browser)
        if args.screens:
            browser.screenshot(os.path.join(args.screens, "home-1280x800.png"))
        d = open_first_level(browser)
        check(len(d["board"]["tiles"]) > 0, f"level 1 on the board: {len(d['board']['tiles'])} tiles")
        if args.screens:
            browser.screenshot(os.path.join(args.screens, "board-1280x800.png"))
        moves = play_to_win(browser)
        after = browser.wait_for(f"({sound}) === 'running' && 'running'", "the sound running after the clicks")
        check(after == "running", "the page's sound is open and running")
        d = dump(browser)
        check(d["board"]["won"], f"the level won by clicks at the tiles' places ({moves} pairs)")
        best = d["board"]["best"]
        check(best is not None, f"the win's best time kept ({best} s)")
        browser.evaluate("Module.tilestack.flushed()", await_promise=True)

        browser.evaluate("window.beforeReload = true")
        browser.reload()
        browser.wait_for("!window.beforeReload && window.Module && Module.tilestack && Module.tilestack.frames > 0",
                         "the first frame of the reloaded page")
        d = wait_dump(browser, lambda d: d.get("screens") and d["screens"]["home"]["shown"], "the home screen again")
        keys = [entry["level"] for entry in d["stats"]["best"]]
        check("normal-1-1" in keys, f"the win is still there after a reload (best times {keys})")
        check(d["stats"]["won"] >= 1, f"the statistics still count the win ({d['stats']['won']})")

        # A second tab on the same page waits for the first one's store instead of opening its own copy.
        evaluate, close = browser.other_tab(url)
        end = time.monotonic() + DEADLINE
        state = None
        while time.monotonic() < end:
            state = evaluate("window.Module && Module.tilestack ? [Module.tilestack.waitingForTab, Module.tilestack.frames] : null")
            if state and (state[0] or state[1] > 0):
                break
            time.sleep(0.05)
        check(state is not None and state[0] is True and state[1] == 0,
              f"a second tab waits for the first and runs no frame ({state})")
        # The first tab leaves: the second starts on the store it left.
        browser.navigate("about:blank")
        end = time.monotonic() + DEADLINE
        best = None
        while time.monotonic() < end:
            best = evaluate("window.Module && Module.tilestack && Module.tilestack.frames > 0 && "
                            "Module.tilestack.dump().stats.best.map(function (b) { return b.level; })")
            if best:
                break
            time.sleep(0.05)
        close()
        check(best and "normal-1-1" in best, f"once the first tab has gone the second starts, the win in it ({best})")
        open_page(browser, url)

        for width, height in SIZES[1:]:
            browser.resize(width, height)
            d = wait_dump(browser, lambda d: d["window"]["width"] == width and d["window"]["height"] == height,
                          f"the window at {width} x {height}")
            check(d["layout"] == ("portrait" if height > width else "landscape"),
                  f"the game follows the browser window to {width} x {height} ({d['layout']})")
            if args.screens:
                browser.screenshot(os.path.join(args.screens, f"home-{width}x{height}.png"))
            open_first_level(browser, first_board=False)
            if args.screens:
                browser.screenshot(os.path.join(args.screens, f"board-{width}x{height}.png"))
        # My layouts from the browser's file chooser: the file kept in the data folder and played at once.
        layout = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "my-layouts",
                              "skyline.layout")
        document = browser.call("DOM.getDocument")["root"]["nodeId"]
        chooser = browser.call("DOM.querySelector", nodeId=document, selector="#layout-file")["nodeId"]
        browser.call("DOM.setFileInputFiles", nodeId=chooser, files=[os.path.abspath(layout)])
        d = wait_dump(browser, lambda d: d["board"].get("shown") and d["board"]["file"] == "/data/layouts/skyline.layout"
                      and d["board"]["tiles"], "the chosen layout on the board")
        check(True, f"a layout file from the file chooser is played ({len(d['board']['tiles'])} tiles)")
        browser.evaluate("Module.tilestack.flushed()", await_promise=True)
        stored = browser.evaluate("FS.readdir('/data/layouts')")
        check("skyline.layout" in stored, f"and kept in the data folder's layouts ({stored})")

        # The browser's languages are the player's, all of them: Esperanto (no catalogue) and then German gives the
        # German texts from the packed catalogue. (Emscripten's own LANG holds the first language alone.)
        agent = browser.evaluate("navigator.userAgent")
        browser.call("Network.setUserAgentOverride", userAgent=agent, acceptLanguage="eo,de-DE")
        browser.evaluate("window.beforeReload = true")
        browser.reload()
        browser.wait_for("!window.beforeReload && window.Module && Module.tilestack && Module.tilestack.frames > 0",
                         "the first frame of the page in German")
        log = browser.evaluate("FS.readFile('/data/tilestack.log', {encoding: 'utf8'})") or ""
        german = [line for line in log.split("\n") if "Catalogue: texts in de from /locale/de/" in line]
        check(german, f"the browser's Esperanto then German (eo, de-DE) gives the German texts ({german[:1]})")

        errors = [line for line in browser.console if line.startswith("exception") or "Store:" in line]
        check(not errors, f"no uncaught error and no failed write-back in the page ({errors[:2]})")
    except AssertionError as failure:
        check(False, str(failure))
    finally:
        browser.close()
        server.close()
    print(f"web: {results['passed']} passed, {results['failed']} failed")
    return 1 if results["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
