#!/usr/bin/python3
"""A screen reader's side of the AT-SPI tests: run by the system's Python, which has pyatspi,
on the session bus of its environment. It finds the application of process PID and

  tree PID           prints its windows and their children as one JSON line
  act PID NAME       performs the first action of the child called NAME of the active window
                     (else of the first shown one that has one)
  events PID         prints "ready", then one JSON line per focus event of the application
"""

import json
import sys
import time

import pyatspi

TIMEOUT = 20


def application(pid):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.05)
    sys.exit(f"no application of process {pid} on the accessibility bus")


def states(accessible):
    return sorted(pyatspi.stateToString(s) for s in accessible.getState().getStates())


def extents(accessible):
    e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return [e.x, e.y, e.width, e.height]


def describe(item):
    box = extents(item)
    action = item.queryAction()
    hit = item.parent.queryComponent().getAccessibleAtPoint(box[0] + box[2] // 2, box[1] + box[3] // 2,
                                                           pyatspi.DESKTOP_COORDS)
    return {"name": item.name, "role": item.getRoleName(), "description": item.description,
            "extents": box, "states": states(item),
            "actions": [action.getName(i) for i in range(action.nActions)],
            "index": item.getIndexInParent(), "hit": hit.name if hit is not None else None}


def tree(app):
    return {"name": app.name, "role": app.getRoleName(), "toolkit": app.get_toolkit_name(),
            "windows": [{"name": w.name, "role": w.getRoleName(), "states": states(w),
                         "extents": extents(w), "children": [describe(c) for c in w]}
                        for w in app]}


def act(app, name):
    shown = [w for w in app if "showing" in states(w)]
    for window in sorted(shown, key=lambda w: "active" not in states(w)):
        for item in window:
            if item.name == name:
                item.queryAction().doAction(0)
                return
    sys.exit(f"no shown child called {name!r}")


def events(app):
    def on_event(event):
        source = event.source
        print(json.dumps({"type": event.type, "detail": event.detail1, "name": source.name,
                          "role": source.getRoleName(), "index": source.getIndexInParent()}),
              flush=True)

    pyatspi.Registry.registerEventListener(on_event, "object:state-changed:focused")
    # A call into the application after the registering: the bus hands it the news of the
    # listener first, so from here on it sends the events.
    tree(app)
    print("ready", flush=True)
    pyatspi.Registry.start()


def main():
    command, pid = sys.argv[1], int(sys.argv[2])
    app = application(pid)
    if command == "tree":
        print(json.dumps(tree(app)))
    elif command == "act":
        act(app, sys.argv[3])
    elif command == "events":
        events(app)
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
