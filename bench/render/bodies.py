"""Realistic nested JSON response bodies for the render benchmark, made once and kept on disk.

A body is a page of an orders API: a short envelope, then order records, each with a nested
customer (address, geo point, tags), one to four line items with attributes, shipping and
payment objects; strings (some with accented and non-Latin letters, quotes and escapes), integers,
decimals, booleans and nulls throughout. Records are compact-encoded, as most servers send them.

Every served body carries a run number of fixed width at the very start, so that each Send gets a
body the page has never seen (an identical body would reuse its earlier reading) at the same size.
"""
import json
import os
import random
import unicodedata

RUN_FIELD = b'{"request_id":"run-'
RUN_DIGITS = 10

FIRST = ["Ada", "Grace", "Zoë", "Łukasz", "Émile", "Søren", "Aiko", "Mateo", "Priya", "Olusegun",
         "Chloé", "Björn", "Nguyễn", "Fatima", "Jürgen", "Siobhán", "Kenji", "Ana", "Dmitri", "Leïla"]
LAST = ["Lovelace", "Hopper", "Kowalski", "Durand", "Kierkegaard", "Tanaka", "García", "Patel",
        "Adeyemi", "Müller", "O'Brien", "Nakamura", "Silva", "Ivanov", "Benali", "Dubois", "Novák"]
CITIES = [("Lyon", "FR", 45.764, 4.8357), ("Kraków", "PL", 50.0647, 19.945), ("São Paulo", "BR", -23.5505, -46.6333),
          ("Osaka", "JP", 34.6937, 135.5023), ("Lagos", "NG", 6.5244, 3.3792), ("Zürich", "CH", 47.3769, 8.5417),
          ("Austin", "US", 30.2672, -97.7431), ("Pune", "IN", 18.5204, 73.8567), ("Cork", "IE", 51.8985, -8.4756)]
STREETS = ["Rue de la République", "ul. Floriańska", "Avenida Paulista", "Main Street", "Bahnhofstrasse",
           "High Street", "Shinsaibashi-suji", "MG Road", "Allen Avenue"]
PRODUCTS = [("Mechanical keyboard", "KB"), ("USB-C cable 2 m", "CB"), ("27\" monitor", "MN"),
            ("Noise-cancelling headphones", "HP"), ("Laptop stand", "LS"), ("Webcam 1080p", "WC"),
            ("Desk lamp \"Aurora\"", "DL"), ("Ergonomic mouse", "MS"), ("Café au lait mug", "MG")]
STATUSES = ["pending", "paid", "shipped", "delivered", "refunded", "cancelled"]
TAGS = ["vip", "newsletter", "b2b", "first-order", "gift", "priority", "wholesale"]
NOTES = [None, None, None, "Leave at the door, ring twice.", "Gift wrap please.\nNo invoice in the box.",
         "Call before delivery: +33 6 12 34 56 78", "Fragile — handle with care ✓", "Tab\tseparated\tnote"]


def _ascii(text):
    return unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode().lower().replace("'", "")


def _order(rng, n):
    first, last = rng.choice(FIRST), rng.choice(LAST)
    city, country, lat, lng = rng.choice(CITIES)
    items = []
    for i in range(rng.randint(1, 4)):
        name, code = rng.choice(PRODUCTS)
        items.append({
            "sku": f"{code}-{rng.randint(1000, 99999)}",
            "name": name,
            "quantity": rng.randint(1, 5),
            "unit_price": round(rng.uniform(2, 900), 2),
            "discount": rng.choice([None, 0.1, 0.15, 0.25]),
            "in_stock": rng.random() < 0.9,
            "attributes": {"color": rng.choice(["black", "white", "red", "navy"]),
                           "size": rng.choice(["S", "M", "L", None]), "weight_kg": round(rng.uniform(0.05, 9), 3)},
        })
    total = round(sum(it["unit_price"] * it["quantity"] for it in items), 2)
    shipped = rng.random() < 0.6
    return {
        "id": 1_000_000 + n,
        "number": f"ORD-{2024_000_000 + n}",
        "status": rng.choice(STATUSES),
        "created_at": f"2024-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}T{rng.randint(0, 23):02d}:"
                      f"{rng.randint(0, 59):02d}:{rng.randint(0, 59):02d}Z",
        "total": total,
        "currency": rng.choice(["EUR", "USD", "PLN", "JPY", "BRL"]),
        "paid": rng.random() < 0.8,
        "coupon": rng.choice([None, None, "WELCOME10", "SPRING-24"]),
        "customer": {
            "id": rng.randint(1, 5_000_000),
            "name": f"{first} {last}",
            "email": f"{_ascii(first)}.{_ascii(last)}@example.com",
            "phone": f"+{rng.randint(1, 99)} {rng.randint(100, 999)} {rng.randint(100000, 999999)}",
            "verified": rng.random() < 0.7,
            "address": {"street": f"{rng.randint(1, 250)} {rng.choice(STREETS)}", "city": city,
                        "postcode": f"{rng.randint(10000, 99999)}", "country": country,
                        "geo": {"lat": round(lat + rng.uniform(-0.05, 0.05), 6),
                                "lng": round(lng + rng.uniform(-0.05, 0.05), 6)}},
            "tags": rng.sample(TAGS, rng.randint(0, 3)),
        },
        "items": items,
        "shipping": {"method": rng.choice(["standard", "express", "pickup"]),
                     "tracking": f"1Z{rng.randint(10**11, 10**12 - 1)}" if shipped else None,
                     "delivered": shipped and rng.random() < 0.5,
                     "cost": rng.choice([0, 4.99, 9.9, 14.5])},
        "payment": {"method": rng.choice(["card", "paypal", "transfer"]), "last4": f"{rng.randint(0, 9999):04d}",
                    "captured": rng.random() < 0.9, "refunds": []},
        "notes": rng.choice(NOTES),
    }


def _generate(size):
    rng = random.Random(size)
    head = RUN_FIELD + b"0" * RUN_DIGITS + b'","page":1,"per_page":null,"has_more":true,"data":['
    parts, length, n = [], len(head), 0
    while length < size - 2:
        record = json.dumps(_order(rng, n), ensure_ascii=False, separators=(",", ":")).encode()
        if n:
            record = b"," + record
        parts.append(record)
        length += len(record)
        n += 1
    return head + b"".join(parts) + b"]}"


def body(size, cache_dir):
    """The body of about `size` bytes (its run number zero), generated on first use."""
    os.makedirs(cache_dir, exist_ok=True)
    path = os.path.join(cache_dir, f"orders-{size}.json")
    if not os.path.exists(path):
        data = _generate(size)
        json.loads(data)  # must be valid JSON
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)
    with open(path, "rb") as f:
        return f.read()


def with_run(data, run):
    """The body with its run number set: same length, different text."""
    digits = str(run).rjust(RUN_DIGITS, "0").encode()
    start = len(RUN_FIELD)
    return data[:start] + digits + data[start + RUN_DIGITS:]


def as_not_json(data):
    """The same bytes but for the first, so that the panel shows the body as plain text."""
    return b"#" + data[1:]
