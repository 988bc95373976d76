/* Stands in for a LanBox in the end-to-end tests: prints every UDP datagram that
 * reaches ADDRESS:PORT as one line "SENDER_IP SENDER_PORT HEXBYTES", and stops by
 * itself after SECONDS, so a test that fails half-way leaves nothing behind.
 *
 *   udplisten ADDRESS PORT SECONDS
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: udplisten ADDRESS PORT SECONDS\n");
        return 2;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in address = {0};
    address.sin_family = AF_INET;
    address.sin_port = htons((unsigned short)atoi(argv[2]));
    if (fd < 0 || inet_pton(AF_INET, argv[1], &address.sin_addr) != 1
        || bind(fd, (struct sockaddr *)&address, sizeof address) != 0) {
        perror("udplisten");
        return 1;
    }
    printf("listening\n");
    fflush(stdout);

    const double deadline = now() + atof(argv[3]);
    for (;;) {
        const double left = deadline - now();
        if (left <= 0)
            break;
        struct pollfd waiting = {fd, POLLIN, 0};
        if (poll(&waiting, 1, (int)(left * 1000) + 1) <= 0)
            continue;
        unsigned char data[2048];
        struct sockaddr_in sender;
        socklen_t senderLength = sizeof sender;
        const ssize_t n = recvfrom(fd, data, sizeof data, 0, (struct sockaddr *)&sender, &senderLength);
        if (n < 0)
            continue;
        char senderText[INET_ADDRSTRLEN] = "?";
        inet_ntop(AF_INET, &sender.sin_addr, senderText, sizeof senderText);
        printf("%s %u ", senderText, ntohs(sender.sin_port));
        for (ssize_t i = 0; i < n; ++i)
            printf("%02X", data[i]);
        printf("\n");
        fflush(stdout);
    }
    close(fd);
    return 0;
}
