"""The two projects of the tree benchmark, written straight into the program's SQLite file: one
of 50 requests in 5 folders (the baseline) and one of 5,000 requests in 500 folders nested three
levels deep, every folder open. Each request has a body row, two headers, a query parameter and,
one in ten, bearer auth, as requests saved through the editor have; order keys are given the way
the program gives them (fractional-indexing keys, one folder's items numbered from the start)."""
import json
import sqlite3
import uuid

DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
METHODS = ("GET", "POST", "PUT", "PATCH", "DELETE")
VERBS = ("List", "Fetch", "Create", "Update", "Remove")
# One resource in ten has a "q" in it and nothing else does (names, methods, URLs): typing "q"
# into the filter leaves a tenth of the requests.
RESOURCES = ("users", "orders", "invoices", "products", "carts", "payments", "reports", "tokens", "sessions", "queues")
FILTER_KEY = "q"


def order_key(index):
    """The index-th key fractional-indexing hands out from the start: a0..az, then b00, b01, ..."""
    if index < 62:
        return "a" + DIGITS[index]
    index -= 62
    return "b" + DIGITS[index // 62] + DIGITS[index % 62]


class Project:
    def __init__(self, name, fanout, per_folder, top_requests):
        """`fanout`: how many folders each level holds under each folder of the level above."""
        self.name = name
        self.fanout = fanout
        self.per_folder = per_folder
        self.top_requests = top_requests
        self.uid = str(uuid.uuid4())
        self.folders = 0
        self.requests = 0


SMALL = ("Small", (1, 4), 10, 0)          # 5 folders, 50 requests
LARGE = ("Large", (20, 4, 5), 10, 0)      # 20 + 80 + 400 = 500 folders, 5,000 requests


def _request_rows(db, project, folder_id, count, key_from):
    for n in range(count):
        i = project.requests
        project.requests += 1
        rid = str(uuid.uuid4())
        resource = RESOURCES[i % len(RESOURCES)]
        method = METHODS[(i // len(RESOURCES)) % len(METHODS)]
        name = f"{VERBS[(i // len(RESOURCES)) % len(VERBS)]} {resource} {i}"
        url = f"https://api.example.test/v1/{resource}/{i}?page=2"
        db.execute("INSERT INTO requests (id, collection_id, project_id, name, method, url, sort_key) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?)", (rid, folder_id, project.uid, name, method, url, order_key(key_from + n)))
        json_body = method in ("POST", "PUT", "PATCH")
        db.execute("INSERT INTO request_body (id, request_id, body_type, raw_data) VALUES (?, ?, ?, ?)",
                   (str(uuid.uuid4()), rid, "json" if json_body else "none",
                    json.dumps({"id": i, "name": name, "tags": ["a", "b"]}) if json_body else None))
        for key, value in (("Accept", "application/json"), ("X-Trace", f"trace-{i}")):
            db.execute("INSERT INTO request_headers (id, request_id, key, value, is_active) VALUES (?, ?, ?, ?, 1)",
                       (str(uuid.uuid4()), rid, key, value))
        db.execute("INSERT INTO request_params (id, request_id, key, value, is_active) VALUES (?, ?, ?, ?, 1)",
                   (str(uuid.uuid4()), rid, "page", "2"))
        if i % 10 == 0:
            db.execute("INSERT INTO request_auth (id, request_id, auth_type, auth_data) VALUES (?, ?, ?, ?)",
                       (str(uuid.uuid4()), rid, "bearer", json.dumps({"token": f"token-{i}"})))


def _folders(db, project, parent_id, level, name_prefix):
    if level == len(project.fanout):
        return
    for f in range(project.fanout[level]):
        fid = str(uuid.uuid4())
        project.folders += 1
        name = f"{name_prefix}{f + 1}" if name_prefix else f"Area {f + 1}"
        # A folder's sub-folders come first, then its requests.
        db.execute("INSERT INTO collections (id, project_id, parent_id, name, sort_key, collapsed) "
                   "VALUES (?, ?, ?, ?, ?, 0)", (fid, project.uid, parent_id, name, order_key(f)))
        _folders(db, project, fid, level + 1, f"{name}.")
        subfolders = project.fanout[level + 1] if level + 1 < len(project.fanout) else 0
        _request_rows(db, project, fid, project.per_folder, subfolders)


def write_project(database, shape):
    """Writes the project into the file and answers it (with its counts)."""
    project = Project(*shape)
    with sqlite3.connect(database) as db:
        db.execute("INSERT INTO projects (uid, name, description, iconColor, lastOpenAt) VALUES (?, ?, '', '', NULL)",
                   (project.uid, project.name))
        _folders(db, project, None, 0, "")
        _request_rows(db, project, None, project.top_requests, project.fanout[0])
    return project
