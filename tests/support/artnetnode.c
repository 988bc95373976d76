/* A second Art-Net node for the namespace tests, standing in for a node with more than
 * four ports: it answers every ArtPoll with two ArtPollReply datagrams, sent back to back
 * (bind index 1, one output on universe 5; bind index 2, one output on universe 6). It
 * polls the network itself every second, and stops by itself after SECONDS, so a test
 * that fails half-way leaves nothing behind. It binds the Art-Net port on every address
 * of its namespace, so it runs alone in a namespace of its own.
 *
 *   artnetnode ADDRESS BROADCAST SECONDS
 *
 * It prints one line per event, flushed at once, with the seconds since it started:
 *   T poll FROM            an ArtPoll it answered
 *   T reply FROM           an ArtPollReply of another node (answers to its own polls)
 *   T sentpoll             its own ArtPoll went out
 *   T dmx UNIVERSE V1..V16 an ArtDmx frame for it: the universe, then channels 1 to 16
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

enum { kPort = 6454, kOpPoll = 0x2000, kOpPollReply = 0x2100, kOpDmx = 0x5000 };

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static const unsigned char kId[8] = {'A', 'r', 't', '-', 'N', 'e', 't', 0};

static int opCode(const unsigned char *b, ssize_t n)
{
    if (n < 12 || memcmp(b, kId, 8) != 0)
        return -1;
    return b[8] | b[9] << 8;
}

/* The 239-byte ArtPollReply of one bind index, with port 0 an output on universe. */
static void buildReply(unsigned char *r, struct in_addr self, int bindIndex, int universe)
{
    memset(r, 0, 239);
    memcpy(r, kId, 8);
    r[8] = kOpPollReply & 0xff;
    r[9] = kOpPollReply >> 8;
    memcpy(r + 10, &self.s_addr, 4); /* network order: first octet first */
    r[14] = kPort & 0xff;
    r[15] = kPort >> 8;
    r[23] = 0xD0;                                      /* Status1 */
    snprintf((char *)r + 26, 18, "second node");       /* short name */
    snprintf((char *)r + 44, 64, "Second test node %d", bindIndex); /* long name */
    r[173] = 1;                                        /* one port */
    r[174] = 0x80;                                     /* port 0 outputs DMX */
    r[190] = (unsigned char)universe;                  /* its universe */
    memcpy(r + 207, &self.s_addr, 4);                  /* bind address */
    r[211] = (unsigned char)bindIndex;
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: artnetnode ADDRESS BROADCAST SECONDS\n");
        return 2;
    }
    struct in_addr self, broadcast;
    if (!inet_aton(argv[1], &self) || !inet_aton(argv[2], &broadcast)) {
        fprintf(stderr, "artnetnode: bad address\n");
        return 2;
    }
    const double seconds = atof(argv[3]);
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    struct sockaddr_in bound = {0};
    bound.sin_family = AF_INET;
    bound.sin_port = htons(kPort);
    bound.sin_addr.s_addr = htonl(INADDR_ANY);
    if (fd < 0 || bind(fd, (struct sockaddr *)&bound, sizeof bound) != 0) {
        perror("artnetnode: bind");
        return 1;
    }
    struct sockaddr_in everyone = {0};
    everyone.sin_family = AF_INET;
    everyone.sin_port = htons(kPort);
    everyone.sin_addr = broadcast;

    unsigned char artPoll[14] = {'A', 'r', 't', '-', 'N', 'e', 't', 0, kOpPoll & 0xff, kOpPoll >> 8, 0, 14, 0, 0};
    unsigned char replies[2][239];
    buildReply(replies[0], self, 1, 5);
    buildReply(replies[1], self, 2, 6);

    printf("listening\n");
    fflush(stdout);
    const double start = now();
    double nextPoll = start + 1.0;
    unsigned char b[1024];
    while (now() - start < seconds) {
        if (now() >= nextPoll) {
            sendto(fd, artPoll, sizeof artPoll, 0, (struct sockaddr *)&everyone, sizeof everyone);
            printf("%.3f sentpoll\n", now() - start);
            fflush(stdout);
            nextPoll += 1.0;
        }
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        struct sockaddr_in from;
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(fd, b, sizeof b, 0, (struct sockaddr *)&from, &len);
        if (from.sin_addr.s_addr == self.s_addr)
            continue; /* its own broadcasts come back */
        const int op = opCode(b, n);
        if (op == kOpPoll) {
            /* Back to back, as such a node answers: the poller sees a burst of two. */
            from.sin_port = htons(kPort);
            sendto(fd, replies[0], sizeof replies[0], 0, (struct sockaddr *)&from, sizeof from);
            sendto(fd, replies[1], sizeof replies[1], 0, (struct sockaddr *)&from, sizeof from);
            printf("%.3f poll %s\n", now() - start, inet_ntoa(from.sin_addr));
        } else if (op == kOpPollReply) {
            printf("%.3f reply %s\n", now() - start, inet_ntoa(from.sin_addr));
        } else if (op == kOpDmx && n >= 18 + 16) {
            printf("%.3f dmx %d", now() - start, b[14] | (b[15] & 0x7f) << 8);
            for (int i = 0; i < 16; ++i)
                printf(" %d", b[18 + i]);
            printf("\n");
        }
        fflush(stdout);
    }
    close(fd);
    return 0;
}
